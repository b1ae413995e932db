#include "game/screens/FadeInPanel.h"

#include "engine/platform/Log.h"

namespace game {

void FadeInPanel::Awake() {
    ScreenTransition* transition = screenTransition.Get();
    if (!transition) {
        engine::Log::Error("FadeInPanel \"" + gameObject().name() + "\" has no screen transition");
        return;
    }
    transition->OnCoverFinished.Add(this, &FadeInPanel::FadeInComplet);
    transition->OnUncoverFinished.Add(this, &FadeInPanel::FadeOutComplet);
}

// The transition finishes on a later frame, so storing the callback after the start is in time.
void FadeInPanel::FadeOut(engine::OwnedFn<void()> callback) {
    if (ScreenTransition* transition = screenTransition.Get()) transition->Cover();
    fadeInCallBack = std::move(callback);
}

void FadeInPanel::FadeIn(engine::OwnedFn<void()> callback) {
    if (ScreenTransition* transition = screenTransition.Get()) transition->Uncover();
    fadeOutCallback = std::move(callback);
}

void FadeInPanel::FadeInComplet() {
    // A copy: the callback may start the next fade, which replaces the stored one.
    const engine::OwnedFn<void()> callback = fadeInCallBack;
    callback();
}

void FadeInPanel::FadeOutComplet() {
    const engine::OwnedFn<void()> callback = fadeOutCallback;
    callback();
}

}  // namespace game
