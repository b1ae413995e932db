/*
 * Moves audio sources between a free pool, the sounding objects and fades that run on their own. A
 * start takes a source from the pool and the object joins playingAudios; the frame step advances
 * the objects and stops the finished ones; SetAudioDone takes the object off the list and puts its
 * source back. Init has to run before the first start, as new sources are components of the holder
 * it creates.
 */
#include "game/core/AudioManager.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "game/core/AssetsManager.h"
#include "game/core/GM.h"

namespace game {

// Objects can outlive the manager. With manager_ cleared, their destructors no longer call
// SetAudioDone on it.
AudioManager::~AudioManager() {
    for (AudioObject* o : playingAudios) {
        o->manager_ = nullptr;
        o->isPlaying = false;
        o->audioSource.Reset();
    }
}

void AudioManager::Init() {
    GM* gm = GM::ins;
    if (!gm) return;
    engine::SceneObject& object = gm->scene().CreateObject("AudioManager");
    object.transform().SetParent(&gm->transform(), true);
    holder = &object;
    gm->OnUpdate.Add(this, &AudioManager::OnUpdate);
}

void AudioManager::OnUpdate() {
    // Finished sounds are collected first and stopped afterwards, because Stop can erase from
    // playingAudios while the first loop is still walking it.
    doneAudios.clear();
    for (std::size_t i = 0; i < playingAudios.size(); ++i) {
        AudioObject* o = playingAudios[i];
        o->OnUpdate();
        if (o->isPlayDone) doneAudios.push_back(o);
    }
    for (std::size_t i = 0; i < doneAudios.size(); ++i) doneAudios[i]->Stop();
}

void AudioManager::Play(AudioObject& audioObject) {
    audioObject.InvokePlayByManager(GetFreeAudioSource());
}

void AudioManager::Play(AudioObject& audioObject, const std::string& audioPath,
                        std::function<void()> callback) {
    AudioObject* target = &audioObject;
    AssetsManager::LoadAssets<engine::AudioClip>(
        audioObject, audioPath,
        [this, manager = Life(), target, audioPath,
         callback = std::move(callback)](std::shared_ptr<engine::AudioClip> clip) {
            // The load is tied to the object's life and not to the manager's, so the manager's own
            // life is checked before this is touched.
            if (!engine::IsAlive(manager)) return;
            // One source per object: a playback still running would keep its source for good.
            if (target->isPlaying || target->IsFading()) target->EndForRestart(*this);
            target->audioClip = clip;
            if (clip)
                target->InvokePlayByManager(GetFreeAudioSource());
            else  // a source lent to a sound without a clip would never come back
                engine::Log::Error("the sound at \"" + audioPath + "\" could not be loaded");
            if (callback) callback();
        },
        false);
}

void AudioManager::GetAudioObjectByPath(const engine::Trackable& owner, const std::string& path,
                                        std::function<void(std::shared_ptr<AudioObject>)> callback) {
    AssetsManager::LoadAssets<engine::AudioClip>(
        owner, path,
        [callback = std::move(callback)](std::shared_ptr<engine::AudioClip> clip) {
            auto o = std::make_shared<AudioObject>();
            o->audioClip = clip;
            o->audioType = AudioType::Sound;
            if (callback) callback(std::move(o));
        },
        false);
}

// Also reached by objects that are not sounding: the list and timer are then left alone, and only
// a source still held, the links and the pause hook are cleared.
void AudioManager::SetAudioDone(AudioObject& o) {
    if (o.isPlaying) {
        o.playTimer = 0;
        o.isPlayDone = false;
        o.isPlaying = false;
        std::erase(playingAudios, &o);
    }
    if (engine::AudioSource* s = o.audioSource.Get()) ReturnSource(*s);
    o.audioSource.Reset();
    o.manager_ = nullptr;
    o.fading_ = false;
    o.OnDone();
}

void AudioManager::ReturnSource(engine::AudioSource& s) {
    s.Stop();
    // Keeps a pooled source from holding on to its last clip.
    s.clip = nullptr;
    freeAudios.emplace_back(&s);
}

void AudioManager::ReleaseFading(engine::AudioSource& source, float seconds) {
    if (seconds <= 0) {
        ReturnSource(source);
        return;
    }
    // Owned by the manager, whose pool it fills; the source may go with its holder before the end.
    engine::Handle<engine::AudioSource> s = &source;
    // During the fade the source is in neither freeAudios nor playingAudios, so no new sound can
    // take it and RefreshVolume does not disturb the falling volume.
    auto tween = engine::Tweens::To(
        *this, [s] { return s ? s->volume : 0.0f; },
        [s](float v) {
            if (s) s->volume = v;
        },
        0.0f, seconds);
    tween->SetUpdate(true).OnComplete([this, s] {
        if (s) ReturnSource(*s.Get());
    });
}

engine::AudioSource* AudioManager::GetFreeAudioSource() {
    // Entries whose source has died are dropped and logged until a live one turns up.
    while (!freeAudios.empty()) {
        engine::Handle<engine::AudioSource> h = freeAudios.back();
        freeAudios.pop_back();
        if (h) return h.Get();
        engine::Log::Error("audioSource不应为null 但为null");
    }
    // Without a holder the caller gets null, and InvokePlayByManager then starts nothing.
    if (!holder) return nullptr;
    return &holder->AddComponent<engine::AudioSource>();
}

void AudioManager::RefreshVolume() {
    for (AudioObject* o : playingAudios) o->RefreshVolume();
}

std::size_t AudioManager::SourceCount() const {
    // Counts lent, free and fading sources alike, as all of them stay components of the holder.
    return holder ? holder->GetComponents<engine::AudioSource>().size() : 0;
}

}  // namespace game
