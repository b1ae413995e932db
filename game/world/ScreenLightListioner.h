#pragma once
// ScreenLightListioner: switches day and night with the screen brightness. Every frame (also while
// the world's time scale is 0) it compares the brightness with the previous frame's: brighter asks
// for day, darker for night, equal asks nothing. The keyboard's Q key toggles.

#include <cstdint>
#include <memory>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/input/InputSystemControls.h"
#include "game/world/SceneSetup.h"

namespace game {

class ScreenLightListioner : public engine::Component {
public:
    static constexpr bool kUpdates = true;
    static constexpr float kSwitchTime = 1;  // seconds of real time

    ScreenLightListioner() = default;
    // A copy takes the editor data; it makes its own input wrapper when it starts.

    engine::Handle<engine::ui::Text> text;  // (editor) nothing uses it
    float mindleBrightness = 30;            // derived from the first reading; nothing reads it
    // The "Gaming" map, made and enabled before the first frame; nothing reads it. Valid while this
    // component lives.
    engine::RunTime<InputSystemControls::GamingActions> inputMap;
    engine::Handle<SceneSetup> sceneSetup;      // (editor)
    std::int32_t currentScreenBringhtNess = 0;  // this frame's reading
    float lastBringhtness = 0;                  // the previous frame's reading (the baseline)

protected:
    // Takes the first reading as the baseline, so the brightness the scene starts with never
    // switches anything.
    void Start() override;
    void Update() override;

private:
    engine::RunTime<std::unique_ptr<InputSystemControls>> controls_;  // the wrapper inputMap views
};

}  // namespace game
