/*
 * Runs a caller's work behind the screen fade, looking up the game manager and its fade panel at
 * call time and running the work directly when either is absent.
 */
#include "game/screens/ScreenFade.h"

#include "engine/tween/Tween.h"
#include "game/core/FadeInPanelBase.h"
#include "game/core/GM.h"

namespace game {

void CoverScreen(std::function<void()> covered) {
    GM* gm = GM::ins;
    FadeInPanelBase* fade = gm ? gm->fadeInPanel.Get() : nullptr;
    if (!fade) {
        covered();
        return;
    }
    fade->FadeOut({*gm, std::move(covered)});
}

void UncoverScreenLater(float delay, std::function<void()> uncovered) {
    GM* gm = GM::ins;
    if (!gm) {
        if (uncovered) uncovered();
        return;
    }
    engine::Tweens::DelayedCall(
        *gm, delay,
        [uncovered] {
            // Looked up again once the delay ends, since the fade panel may be gone by then;
            // without one `uncovered` still runs.
            GM* now = GM::ins;
            FadeInPanelBase* fade = now ? now->fadeInPanel.Get() : nullptr;
            if (!fade) {
                if (uncovered) uncovered();
                return;
            }
            fade->FadeIn(uncovered ? engine::OwnedFn<void()>(*now, uncovered) : engine::OwnedFn<void()>());
        },
        true);
}

}  // namespace game
