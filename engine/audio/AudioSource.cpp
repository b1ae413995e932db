/*
 * Keeps a process-wide list of audio sources and moves their play positions on once a frame.
 * Constructors add a source to the list and the destructor takes it out; the first source made
 * also hooks AdvanceAll into the frame. Play, Pause and Stop only set the state that Advance works
 * on. The clip and the one-shots are timed apart but share one pause flag and one pitch.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Engine.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Never destroyed: sources of scenes torn down at exit still unregister from it.
std::vector<AudioSource*>& Sources() {
    static auto* all = new std::vector<AudioSource*>;
    return *all;
}

void EnsureHook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Engine::Register(FrameSlot::Audio, [] { AudioSource::AdvanceAll(Time::unscaledDeltaTime()); });
}

}  // namespace

AudioSource::AudioSource() {
    Register();
}

// Copies the settings but not the play state: the copy starts stopped, at time 0 and without
// one-shots. It must register itself, as the list holds addresses.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      panStereo(other.panStereo),
      loop(other.loop) {
    Register();
}

void AudioSource::Register() {
    EnsureHook();
    Sources().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(Sources(), this);
}

void AudioSource::SetTime(float seconds) {
    const float len = clip ? clip->length : 0;
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires.
    time_ = std::clamp(seconds, 0.0f, std::max(0.0f, len));
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    if (time_ >= clip->length) time_ = 0;
}

void AudioSource::Pause() {
    // Pausing an idle source does nothing, so a one-shot played on it later is not held back.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    lastOneShotVolume_ = volume * volumeScale;
    oneShots_.push_back({c, c->length});
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

void AudioSource::Advance(float realDelta) {
    if (paused_ || !IsAlive()) return;
    // A negative pitch counts as 0: time stands still and never runs backwards.
    const float step = realDelta * std::max(0.0f, pitch);
    for (OneShot& o : oneShots_) o.left -= step;
    std::erase_if(oneShots_, [](const OneShot& o) { return o.left <= 0; });
    if (!playing_ || !clip) return;
    time_ += step;
    const float len = clip->length;
    if (time_ < len) return;
    if (loop && len > 0) {
        // Keeps the overshoot: a 2 second clip at 1.9 with a step of 0.3 goes on at 0.2.
        time_ = std::fmod(time_, len);
    } else {
        playing_ = false;
        time_ = 0;
    }
}

void AudioSource::AdvanceAll(float realDelta) {
    // Advancing neither adds nor removes sources, so the list is walked in place.
    const std::vector<AudioSource*>& all = Sources();
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->Advance(realDelta);
}

std::size_t AudioSource::LiveCount() {
    return Sources().size();
}

}  // namespace engine
