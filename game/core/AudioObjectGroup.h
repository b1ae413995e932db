#pragma once
// AudioObjectGroup: limits how many of its member sounds start while others sound. PlayAudio plays
// its sound when its object becomes active.

#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/AudioObject.h"

namespace game {

class AudioObjectGroup final : public engine::Component {
public:
    std::vector<engine::Handle<AudioObject>> audioObjects;  // members; an asking object joins
    int maxPlayCount = 1;                                   // 0 is raised to 1 at the first request
    bool mute = false;                                      // refuse every start
    bool outScreenMute = false;
    bool useStereo = false;

    // Admits the start when at most maxPlayCount members sound, the asking one included.
    bool CanPlay(AudioObject& audioObject);

protected:
    void OnDestroy() override;
};

class PlayAudio final : public engine::Component {
public:
    bool startPlay = false;
    AudioObject audio;
    void Play() { audio.Play(); }

protected:
    void OnEnable() override {
        if (startPlay) audio.Play();
    }
};

}  // namespace game
