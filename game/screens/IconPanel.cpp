/*
 * Runs the start logo as one routine: Show activates the object and starts it, and the routine
 * times the animation, raises the callback, holds and releases the main scene's load, and ends in
 * Close where that applies.
 */
#include "game/screens/IconPanel.h"

#include "engine/platform/ResetRegistry.h"

namespace game {

bool IconPanel::alreadyShow = false;

namespace {
const engine::RegisteredReset kReset{[] { IconPanel::alreadyShow = false; }};

// The progress of a load that is ready and waits for its activation.
constexpr float kLoadReady = 0.9f;
}  // namespace

void IconPanel::Start() {
    if (isOtherScene) Show();
}

void IconPanel::Show() {
    alreadyShow = true;
    // The object must be active before the routine starts, because the routine lives only as long
    // as its host.
    gameObject().SetActive(true);
    engine::StartRoutine(*this, ShowRoutine(this));
    if (anim) anim->speed = 0;
}

// The routine ends with its host, so `self` lives wherever it resumes.
engine::Routine IconPanel::ShowRoutine(IconPanel* self) {
    if (self->isOtherScene) {
        self->load_ = engine::SceneManager::LoadAdditiveAsync(self->mainScene);
        if (self->load_) self->load_->allowSceneActivation = false;
    }
    co_await engine::WaitForSecondsRealtime{kHoldTime};
    if (self->anim) self->anim->speed = 1;
    co_await engine::WaitForSecondsRealtime{kAnimTime};
    if (self->closeCallBack.HasListeners()) {
        self->closeCallBack.Raise();
        // A listener may have destroyed or hidden the logo, so nothing after this point may run on
        // it.
        if (!self->IsAlive() || !self->gameObject().activeInHierarchy()) co_return;
    }
    // Outside a launch scene the logo closes whatever autoClose says.
    if (!self->isOtherScene) {
        self->Close();
        co_return;
    }
    while (self->load_ && self->load_->progress() < kLoadReady) co_await engine::NextFrame{};
    if (self->load_) self->load_->allowSceneActivation = true;
    if (self->autoClose) self->Close();
}

void IconPanel::Close() {
    if (cameraGo) cameraGo->SetActive(false);
    gameObject().SetActive(false);
    if (isOtherScene) engine::SceneManager::UnloadAsync(kLaunchScene);
}

}  // namespace game
