#pragma once
// CanvasFixer: fits the interface, laid out for 16:9, to screens narrower than that. Outside play it
// shrinks the interface root to a centred 16:9 area, covers the bands above and below with opaque
// black masks (a mask anchored to the top or bottom edge is sized to its band exactly) and widens the
// camera rigs' field of view; in play, and on screens at least maxRate wide, the root fills the screen
// at 101 % and the field of view is 61. On a narrow screen it follows every change of the game state;
// on a wide one it acts once. Initialised by the panel manager.

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

class CanvasFixer : public engine::Component {
public:
    // Width over height below which a screen is narrow: slightly below 16 / 9.
    static constexpr float maxRate = 1.7582417f;
    static constexpr float kMaskFadeTime = 0.2f;  // seconds of real time
    static constexpr float kWideFieldOfView = 61;
    static constexpr float kRootScale = 1.01f;

    CanvasFixer() = default;

    engine::Handle<engine::ui::RectTransform> canvasRoot;  // (editor) the root of all panels
    std::vector<engine::Handle<engine::ui::Image>> masks;  // (editor) the black bands

    // The field of view for a narrow screen of this width over height (61 at 16:9, 84 at 4:3).
    static float FieldOfViewFor(float aspect) { return aspect * -51.75f + 153; }

    void Init();
    void Refresh();
    // A narrow fitting has happened (it is never undone).
    bool IsEnable() const { return isEnable; }

private:
    void OnGameStateChange();
    void SetFieldOfView(float degrees);

    engine::RunTime<bool> isEnable;
};

}  // namespace game
