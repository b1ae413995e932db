#pragma once
// The animator's data: a controller holding named clips with their lengths, and the component that
// plays one state at a normalised time (0 start, 1 end of the clip).

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
};

struct AnimatorController {
    std::string name;
    std::vector<AnimationClip> animationClips;
};

class Animator final : public Component {
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;

    // Plays state `stateName` on `layer` from `normalizedTime`.
    void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);

    const std::string& CurrentState() const { return state_; }
    int CurrentLayer() const { return layer_; }
    float NormalizedTime() const { return normalizedTime_; }
    int PlayCount() const { return playCount_; }

private:
    std::string state_;
    int layer_ = 0;
    float normalizedTime_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
