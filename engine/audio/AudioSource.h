#pragma once
// Headless audio: clips with a length and sources that play them. Nothing is played aloud; a source
// only keeps its play state, which advances with the real frame time (times its pitch) in
// FrameSlot::Audio. A non-looping clip stops at its length; a looping one wraps.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    AudioClip() = default;
    AudioClip(std::string name_, float length_) : name(std::move(name_)), length(length_) {}
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource final : public Component {
public:
    AudioSource();
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClipPtr clip;
    float volume = 1;     // 0..1
    float pitch = 1;      // playback speed
    float panStereo = 0;  // -1 left .. 1 right
    bool loop = false;

    // Play position in the clip, seconds.
    float time() const { return time_; }
    void SetTime(float seconds);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays `clip` once over whatever the source plays, at volume x `volumeScale`.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);

    // Playing the clip (not paused), or a one-shot still sounding.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    std::size_t OneShotCount() const { return oneShots_.size(); }
    float LastOneShotVolume() const { return lastOneShotVolume_; }

    // Advances every live source by `realDelta` seconds (FrameSlot::Audio runs this).
    static void AdvanceAll(float realDelta);
    static std::size_t LiveCount();

private:
    void Advance(float realDelta);
    void Register();

    float time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    float lastOneShotVolume_ = 0;
    struct OneShot {
        AudioClipPtr clip;
        float left;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
