#pragma once
// ScreenTransition: the full-screen transition. Cover fades its full-screen image in, Uncover fades it
// out, each on real time (it plays while the time scale is 0) and each raising its finished event on
// the frame it ends, never during the call that starts it. Starting one while another runs replaces
// it from where the image stands; the replaced one raises nothing. While the screen is uncovered the
// image is inactive, so it takes no touches.

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/core/MultiBool.h"

namespace game {

class ScreenTransition : public engine::Component {
public:
    ScreenTransition() = default;
    // The copy takes the editor data; it runs nothing and has no listeners.

    engine::Handle<engine::ui::Image> cover;  // (editor) the full-screen image; its alpha is the coverage
    float coverTime = 0.5f;                   // (editor) seconds of real time
    float uncoverTime = 0.5f;                 // (editor) seconds of real time
    VoidNullFunction OnCoverFinished;         // the screen has become fully covered
    VoidNullFunction OnUncoverFinished;       // the screen has become fully uncovered

    void Cover();
    void Uncover();
    // How much the image covers the screen: 0 uncovered, 1 covered.
    float Coverage() const;
    // A cover or an uncover is under way.
    bool IsPlaying() const { return running_ && running_->IsActive(); }

private:
    void Play(float target, float seconds, VoidNullFunction& finished);

    engine::RunTime<engine::TweenPtr> running_;
};

}  // namespace game
