#pragma once
// DayNightObj: a level object with a day variant and a night variant (two child objects). It shows the
// variant of the current state and, at every switch, fades one out and the other in over 0.5 s of real
// time when the player is within 30 units, or at once farther away. The fade writes the material
// properties "_Hide" (0 shown, 1 hidden; faded) and "_IsShow" (1 on the variant shown; set at once) on
// each renderer's own material, for variants whose first renderer uses the shader
// "Shader Graphs/CommonShader"; other variants switch their activation at once. The variant that comes
// is active from the start of its fade, the one that goes until the end of its fade.

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/world/SceneSetup.h"

namespace game {

class DayNightObj : public engine::Component {
public:
    static constexpr float kNearFadeTime = 0.5f;    // seconds of real time
    static constexpr float kNearDistanceSqr = 900;  // strictly below: within 30 units
    static constexpr const char* kFadeShader = "Shader Graphs/CommonShader";

    engine::Handle<engine::SceneObject> dayGo;    // (editor) the day variant; may be none
    engine::Handle<engine::SceneObject> nightGo;  // (editor) the night variant; may be none
    // Every mesh renderer of the variant and below it, inactive ones included; gathered before the first
    // frame.
    std::vector<engine::Handle<engine::MeshRenderer>> dayRenderers;
    std::vector<engine::Handle<engine::MeshRenderer>> nightRenderers;
    engine::TweenPtr nightTween;  // the running fade of the night variant, if any
    engine::TweenPtr dayTween;    // the running fade of the day variant, if any

    // The handler of SceneSetup::OnDayChangeEvent: fades near the player, switches at once elsewhere.
    virtual void DayChangeChange();
    // Shows the variant of the current state, fading over `time` seconds of real time. A running fade
    // stops where it stands and the new one starts from there. Even with 0 the fade's end (and the
    // leaving variant's deactivation) comes at the next tween update, not within the call.
    virtual void OnDayChange(float time);
    // Called at the end of every OnDayChange.
    virtual void OnChangeDone() {}

protected:
    // Gathers the renderers, subscribes to the day/night state's event and shows the current state.
    void Start() override;
    void OnDestroy() override;

private:
    // One variant: `show` is whether it is the one now shown.
    engine::TweenPtr ShowVariant(engine::SceneObject* variant,
                                 const std::vector<engine::Handle<engine::MeshRenderer>>& renderers,
                                 bool show, float time);

    engine::Handle<SceneSetup> subscribed_;  // whose event DayChangeChange is on
};

}  // namespace game
