#pragma once
// littleDoor: a door panel that slides down into the floor to open (local y -3.5) and up to close
// (local y 0.7), over 0.5 s of scaled time; only its local y changes. Its state is not saved. Opened
// and closed by scene events.

#include "game/world/SceneObjectBase.h"

namespace game {

class littleDoor : public SceneObjectBase {
public:
    static constexpr float kOpenY = -3.5f;
    static constexpr float kClosedY = 0.7f;
    static constexpr float kSlideTime = 0.5f;  // seconds of scaled time

    engine::Handle<engine::Transform> doorTrans;  // (editor) the sliding panel
    bool isOpen = false;                          // (editor) the start state; then the current one

    void Open();
    void Close();

protected:
    // Slides to the start state.
    void Start() override;

private:
    void SlideTo(float y);
};

}  // namespace game
