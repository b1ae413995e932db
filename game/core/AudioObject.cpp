/*
 * Carries one sound from request to end. Play goes directly, or through a delayed routine, to
 * DoPay, which checks clip, group and manager, ends a running playback and asks the manager for a
 * source; the manager answers through InvokePlayByManager. From then on the manager's frame step
 * drives OnUpdate, and Stop leads, at once or after a fade, to SetAudioDone, which calls OnDone.
 * isPlaying, fading_ and waitPlay tell these paths what is under way.
 */
#include "game/core/AudioObject.h"

#include "game/core/AudioManager.h"
#include "game/core/AudioObjectGroup.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"
#include "game/core/PoolManagerForClassList.h"

namespace game {

AudioObject SoundOfClip(std::string clipName, float seconds) {
    AudioObject sound;
    sound.audioClip = std::make_shared<engine::AudioClip>(std::move(clipName), seconds);
    return sound;
}

AudioObject::AudioObject(const AudioObject& other) : engine::Trackable(other) {
    CopyDescription(other);
}

// A sounding target keeps its source and play state. The new clip reaches the source at the next
// start, while loopType, speed and customStopTime already count in the next OnUpdate.
AudioObject& AudioObject::operator=(const AudioObject& other) {
    if (this != &other) CopyDescription(other);
    return *this;
}

void AudioObject::CopyDescription(const AudioObject& o) {
    audioClip = o.audioClip;
    audioClips = o.audioClips;
    loopType = o.loopType;
    audioType = o.audioType;
    speed = o.speed;
    volume = o.volume;
    pauseOnGamePause = o.pauseOnGamePause;
    dely = o.dely;
    audioObjectGroup = o.audioObjectGroup;
    customStartTime = o.customStartTime;
    customStopTime = o.customStopTime;
    fadeStopTime = o.fadeStopTime;
    stereo = o.stereo;
    // runtimeVolume belongs to the description too: it is set before any start.
    if (!isPlaying) runtimeVolume = o.runtimeVolume;
}

// The tween and the routine go first, as both would come back to this object; then the source
// returns to its manager.
AudioObject::~AudioObject() {
    if (volumeTween_) volumeTween_->Kill(false);
    if (!waitPlay.Empty()) engine::StopRoutine(waitPlay);
    if (manager_) manager_->SetAudioDone(*this);
}

void AudioObject::Play() {
    if (dely != 0)
        Play(dely);
    else
        DoPay();
}

void AudioObject::Play(float delyTime) {
    GM* gm = GM::ins;
    if (!gm) return;
    waitPlay = gm->StartRoutine(WaitPlay(this, Life(), delyTime, pauseOnGamePause, ++delayedStarts_));
}

// The routine runs on GM and can outlast the object, so it is static and holds a bare pointer that
// it may follow only after the life check. The choice of clock is fixed when the delay begins.
engine::Routine AudioObject::WaitPlay(AudioObject* self, engine::LifeRef life, float delyTime, bool scaled,
                                      std::uint64_t serial) {
    GM* gm = GM::ins;
    if (gm && gm->poolManagerForClassList) {
        if (scaled)
            co_await gm->poolManagerForClassList->GetWaitForSeconds(delyTime);
        else
            co_await gm->poolManagerForClassList->GetWaitForSecondsRealtime(delyTime);
    } else if (scaled) {
        co_await engine::WaitForSeconds{delyTime};
    } else {
        co_await engine::WaitForSecondsRealtime{delyTime};
    }
    if (engine::IsAlive(life)) {
        // An earlier start that ends now must leave the handle of a later one, so Stop still cancels it.
        if (self->delayedStarts_ == serial) self->waitPlay = {};
        // For the latest start the handle is already empty here. Otherwise DoPay, finding the
        // object playing, would stop the very routine that is calling it.
        self->DoPay();
    }
}

void AudioObject::DoPay() {
    if (!HaveClip()) return;
    // Asked before anything is ended, so a refused start leaves a running playback as it is.
    if (audioObjectGroup && !audioObjectGroup->CanPlay(*this)) return;
    GM* gm = GM::ins;
    if (!gm || !gm->audioManager) return;
    AudioManager& manager = *gm->audioManager;
    if (isPlaying) {
        if (!waitPlay.Empty()) {
            engine::StopRoutine(waitPlay);
            waitPlay = {};
        }
        EndForRestart(manager);
    } else if (fading_) {
        DropFade();  // an idle object's fade would pull the new sound down
    }
    // A finished fade leaves this at 0, and the next RefreshVolume would silence the new sound.
    runtimeVolume = 1;
    manager.Play(*this);
    // isPlaying is still false when no source could be lent. A restart does not add the hook
    // twice, because EndForRestart has reached OnDone, which removes it.
    if (pauseOnGamePause && isPlaying) gm->OnGameStateChange.Add(this, &AudioObject::RefreshPauseState);
}

void AudioObject::DropFade() {
    if (volumeTween_) volumeTween_->Kill(false);
    fading_ = false;
}

void AudioObject::EndForRestart(AudioManager& manager) {
    if (volumeTween_) volumeTween_->Kill(false);
    engine::AudioSource* old = audioSource.Get();
    const float fade = fadeStopTime;
    // Emptying the handle first keeps SetAudioDone from stopping and pooling the old source. With
    // fadeStopTime 2 it fades for 2 seconds while the new sound starts on another source.
    audioSource.Reset();
    manager.SetAudioDone(*this);
    if (old) manager.ReleaseFading(*old, fade);
}

// The manager's frame step also calls this when a sound is done. A 3-second sound with
// fadeStopTime 1 thus keeps its source for about one more second, and the repeated calls in the
// meantime end at the fading_ check.
void AudioObject::Stop() {
    if (!HaveClip()) return;
    GM* gm = GM::ins;
    if (!waitPlay.Empty()) {
        engine::StopRoutine(waitPlay);
        waitPlay = {};
    }
    if (!gm || !gm->audioManager) return;
    if (fadeStopTime <= 0) {
        gm->audioManager->SetAudioDone(*this);
        return;
    }
    // Already fading: the first Stop's fade ends the sound in time.
    if (fading_) return;
    // An idle object fades too: its runtimeVolume ends at 0 either way.
    fading_ = true;
    TweenAudioVolume(0, fadeStopTime, [this] {
        fading_ = false;
        // An idle object has no manager, so its fade ends with nothing to give back.
        if (manager_) manager_->SetAudioDone(*this);
    });
}

void AudioObject::RefreshVolume() {
    if (engine::AudioSource* s = audioSource.Get()) s->volume = EffectiveVolume();
}

void AudioObject::SetSpeed(float newSpeed) {
    speed = newSpeed;
    if (engine::AudioSource* s = audioSource.Get()) s->pitch = speed;
}

float AudioObject::SettingVolume() const {
    const GM* gm = GM::ins;
    if (!gm || !gm->settingData) return 1;
    return static_cast<float>(audioType == AudioType::Music ? gm->settingData->MusicVolume()
                                                            : gm->settingData->SoundVolume());
}

float AudioObject::EffectiveVolume() const {
    // With runtimeVolume 0.5, volume 0.8 and a setting of 0.5 the source gets 0.5 x 0.4 = 0.2.
    return runtimeVolume * (volume * SettingVolume());
}

void AudioObject::OnUpdate() {
    playTimer += pauseOnGamePause ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    if (loopType == AudioLoopType::NonLoop) {
        const float length = audioClip ? audioClip->length : 0;
        // A 4-second clip at speed 2 is done when playTimer reaches 2. A loop skips this and,
        // without a customStopTime, runs until it is stopped.
        isPlayDone = playTimer >= length / speed;
    }
    // Overrides the clip's own end: a 4-second clip with customStopTime 6 is not done before 6. It
    // ends loops too.
    if (customStopTime > 0) isPlayDone = playTimer >= customStopTime;
}

// Expects an object that is not in playingAudios, as it appends without looking; callers end a
// running playback first. Without a source it returns before joining the list, and isPlaying stays
// false.
void AudioObject::InvokePlayByManager(engine::AudioSource* source) {
    isPlayDone = false;
    playTimer = 0;
    GM* gm = GM::ins;
    if (!source || !gm || !gm->audioManager) return;
    manager_ = gm->audioManager.get();
    manager_->playingAudios.push_back(this);
    audioSource = source;
    // The pick replaces audioClip, so OnUpdate measures the length of the clip that is really
    // playing.
    if (!audioClips.empty()) audioClip = Expand::GetRandom(audioClips, false);
    source->clip = audioClip;
    source->volume = volume * SettingVolume();
    source->pitch = speed;
    source->loop = loopType == AudioLoopType::Loop;
    source->SetTime(customStartTime);
    source->panStereo = stereo;
    source->Play();
    isPlaying = true;
}

void AudioObject::OnDone() {
    if (pauseOnGamePause && GM::ins) GM::ins->OnGameStateChange.Remove(this, &AudioObject::RefreshPauseState);
}

void AudioObject::RefreshPauseState() {
    engine::AudioSource* s = audioSource.Get();
    if (!s || !GM::ins) return;
    // States other than these two leave the source as it is.
    switch (GM::ins->currentGameState) {
        case GameState::Gaming:
            if (isPlaying) s->UnPause();
            break;
        case GameState::Pause:
            s->Pause();
            break;
        default:
            break;
    }
}

// One tween at a time drives runtimeVolume, so two fades cannot pull against each other. Without a
// source only the factor changes.
void AudioObject::TweenAudioVolume(float target, float time, std::function<void()> callback) {
    if (volumeTween_) volumeTween_->Kill(false);
    volumeTween_ = engine::Tweens::To(
        *this, [this] { return runtimeVolume; },
        [this](float v) {
            runtimeVolume = v;
            RefreshVolume();
        },
        target, time);
    volumeTween_->SetUpdate(true);
    if (callback) volumeTween_->OnComplete(std::move(callback));
}

}  // namespace game
