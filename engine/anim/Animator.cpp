#include "engine/anim/Animator.h"

namespace engine {

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    state_ = stateName;
    layer_ = layer;
    normalizedTime_ = normalizedTime;
    ++playCount_;
}

}  // namespace engine
