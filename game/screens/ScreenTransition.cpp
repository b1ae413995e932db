/*
 * Drives one image's alpha between 0 and 1 with a single tween, started by Play for both Cover and
 * Uncover.
 */
#include "game/screens/ScreenTransition.h"

namespace game {

float ScreenTransition::Coverage() const {
    return cover ? cover->color.a : 0;
}

void ScreenTransition::Cover() {
    Play(1, coverTime, OnCoverFinished);
}

void ScreenTransition::Uncover() {
    Play(0, uncoverTime, OnUncoverFinished);
}

void ScreenTransition::Play(float target, float seconds, VoidNullFunction& finished) {
    if (running_) running_->Kill(false);
    engine::ui::Image* image = cover.Get();
    if (image) image->gameObject().SetActive(true);
    // The tween works through a handle, so an image destroyed midway reads as 0 and is not
    // written.
    const engine::Handle<engine::ui::Image> kept(image);
    running_ = engine::Tweens::To(
        *this, [kept] { return kept ? kept->color.a : 0.0f; },
        [kept](float a) {
            if (kept) kept->color.a = a;
        },
        target, seconds);
    running_->SetUpdate(true).SetEase(engine::Ease::Linear);
    // `finished` is kept by reference until the tween ends, so it must be a member event, as both
    // callers pass.
    running_->OnComplete([this, target, &finished] {
        if (target <= 0)
            if (engine::ui::Image* shown = cover.Get()) shown->gameObject().SetActive(false);
        finished.Raise();
    });
}

}  // namespace game
