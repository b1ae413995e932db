#pragma once
// AudioManager: lends engine audio sources from a pool, advances every sounding AudioObject once per
// frame (through GM::OnUpdate) and takes the source back when a sound ends. Created and owned by GM.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/core/AudioObject.h"

namespace game {

class AudioManager : public engine::Trackable {
public:
    using VoidAudioObjectFunction = std::function<void(AudioObject&)>;

    AudioManager() = default;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;
    ~AudioManager();

    // Makes the "AudioManager" holder object under GM's object and joins GM::OnUpdate.
    void Init();
    void OnUpdate();
    void Play(AudioObject& audioObject);
    // Loads the clip at `audioPath` (not cached) and plays it when it arrives, ending a running
    // playback first; then calls `callback`. A failed load logs an error, leaves the object idle
    // without a clip and calls `callback` all the same. The load and `callback` belong to
    // `audioObject`: dropped once it (or this manager) dies.
    void Play(AudioObject& audioObject, const std::string& audioPath, std::function<void()> callback);
    // Hands `callback` a new sound object for the clip at `path` once it is loaded, unless `owner` has
    // died by then.
    void GetAudioObjectByPath(const engine::Trackable& owner, const std::string& path,
                              std::function<void(std::shared_ptr<AudioObject>)> callback);
    void SetAudioDone(AudioObject& audioObject);
    engine::AudioSource* GetFreeAudioSource();
    void RefreshVolume();

    // Lets a source that an object gave up while sounding fade out on its own over `seconds` of real
    // time, then returns it to the pool.
    void ReleaseFading(engine::AudioSource& source, float seconds);

    engine::Handle<engine::SceneObject> holder;
    std::vector<engine::Handle<engine::AudioSource>> freeAudios;  // last lent first
    std::vector<AudioObject*> playingAudios;                      // in order of start
    std::vector<AudioObject*> doneAudios;                         // scratch of the per-frame step
    std::size_t SourceCount() const;

private:
    void ReturnSource(engine::AudioSource& source);
};

}  // namespace game
