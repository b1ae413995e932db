#pragma once
// AudioObject: the description of one sound or piece of music, embedded in every component that
// makes sound, with its play state. Play is the one road to sound; AudioManager (GM::ins->audioManager)
// lends the engine source while it sounds. Main thread only.
//
// Copying an object copies its description only: the copy is idle. An object destroyed while it
// sounds gives its source back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace game {

enum class AudioType { Sound = 0, Music = 1 };
enum class AudioLoopType { NonLoop = 0, Loop = 1 };

class AudioManager;
class AudioObjectGroup;

class AudioObject : public engine::Trackable {
public:
    AudioObject() = default;
    AudioObject(const AudioObject& other);
    AudioObject& operator=(const AudioObject& other);
    ~AudioObject() override;

    engine::AudioClipPtr audioClip;
    std::vector<engine::AudioClipPtr> audioClips;     // when not empty, each start picks one
    engine::Handle<engine::AudioSource> audioSource;  // lent while sounding
    AudioLoopType loopType = AudioLoopType::NonLoop;
    AudioType audioType = AudioType::Sound;
    float speed = 1;                // pitch
    float volume = 1;               // base volume
    bool pauseOnGamePause = false;  // pauses with the game; timers on scaled time (else real)
    float dely = 0;                 // start delay, seconds
    engine::Handle<AudioObjectGroup> audioObjectGroup;
    float customStartTime = 0;  // seconds into the clip
    float customStopTime = 0;   // above 0: ends when playTimer reaches it
    float fadeStopTime = 0;     // seconds of real time of the fade-out on Stop
    float stereo = 0;           // -1 left .. 1 right
    float playTimer = 0;        // seconds played since the start
    bool isPlayDone = false;
    bool isPlaying = false;
    float runtimeVolume = 1;  // run-time factor of the volume: 1 at every start, faded to 0 by Stop
    engine::RoutineHandle waitPlay;

    void Play();
    // Starts after `delyTime` seconds (scaled when pauseOnGamePause, else real).
    void Play(float delyTime);
    void DoPay();
    // Ends the sound, fading runtimeVolume to 0 over fadeStopTime seconds of real time when that is
    // above 0 (an idle object fades too), and cancels a pending delayed start.
    void Stop();
    void RefreshVolume();
    void SetSpeed(float newSpeed);
    bool IsPlaying() const { return isPlaying; }
    bool HaveClip() const { return audioClip != nullptr || !audioClips.empty(); }
    void OnUpdate();
    void InvokePlayByManager(engine::AudioSource* source);
    void OnDone();
    void RefreshPauseState();
    // Tweens runtimeVolume to `target` over `time` seconds of real time.
    void TweenAudioVolume(float target, float time, std::function<void()> callback = {});

    // runtimeVolume x volume x the settings volume of audioType.
    float EffectiveVolume() const;
    // The settings volume of audioType; 1 while the settings are absent.
    float SettingVolume() const;
    bool IsFading() const { return fading_; }

private:
    friend class AudioManager;
    static engine::Routine WaitPlay(AudioObject* self, engine::LifeRef life, float delyTime, bool scaled,
                                    std::uint64_t serial);
    void CopyDescription(const AudioObject& o);
    // Ends the running playback for a new one: the old source fades out on its own (or stops at once
    // without a fade) and a running fade is dropped, so nothing cuts the new sound.
    void EndForRestart(AudioManager& manager);
    // Ends a running fade without ending the sound.
    void DropFade();

    AudioManager* manager_ = nullptr;  // the manager holding this object in its playing list
    engine::TweenPtr volumeTween_;
    bool fading_ = false;
    std::uint64_t delayedStarts_ = 0;  // numbers the delayed starts, so waitPlay is only cleared by its own
};

// A sound of a clip made in code, `seconds` long: what level objects and templates built in code play
// where there is no audio file.
AudioObject SoundOfClip(std::string clipName, float seconds);

}  // namespace game
