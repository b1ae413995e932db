/*
 * Limits how many members sound together by counting those now playing, and stops looping members
 * when it is destroyed.
 */
#include "game/core/AudioObjectGroup.h"

#include <algorithm>

namespace game {

bool AudioObjectGroup::CanPlay(AudioObject& audioObject) {
    if (maxPlayCount == 0) maxPlayCount = 1;
    if (mute) return false;
    const bool member =
        std::any_of(audioObjects.begin(), audioObjects.end(),
                    [&](const engine::Handle<AudioObject>& h) { return h.Get() == &audioObject; });
    // An object joins the first time it asks while the group is not muted.
    if (!member) audioObjects.emplace_back(&audioObject);
    int count = 0;
    for (const auto& h : audioObjects)
        if (h && h->isPlaying) ++count;
    return count <= maxPlayCount;
}

void AudioObjectGroup::OnDestroy() {
    // Sounds that don't loop are left to finish.
    for (const auto& h : audioObjects)
        if (AudioObject* o = h.Get(); o && o->isPlaying && o->loopType == AudioLoopType::Loop) o->Stop();
}

}  // namespace game
