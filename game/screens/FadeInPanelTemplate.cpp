#include "engine/ui/RectTransform.h"
#include "game/screens/FadeInPanel.h"
#include "game/screens/ScreenTransition.h"
#include "game/screens/ScreenWidgets.h"

namespace game {

using namespace screenwidgets;

FadeInPanel& BuildFadeInPanel(engine::Transform& canvas) {
    RectTransform& root = Stretched(canvas, "FadeInPanel");
    // Built asleep, so the panel subscribes to its transition once both are in place.
    root.gameObject().SetActive(false);
    auto& transition = root.gameObject().AddComponent<ScreenTransition>();
    RectTransform& cover = Stretched(root.transform(), "cover");
    transition.cover = &Picture(cover, {0, 0, 0, 0}, true);
    cover.gameObject().SetActive(false);
    auto& fade = root.gameObject().AddComponent<FadeInPanel>();
    fade.screenTransition = &transition;
    root.gameObject().SetActive(true);
    return fade;
}

}  // namespace game
