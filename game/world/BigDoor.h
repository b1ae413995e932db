#pragma once
// BigDoor: a two-leaf door whose leaves swing open by 90 degrees each way. Its collider blocks the way
// exactly while the door is closed: it changes at once, before the leaves have turned. The leaves turn
// over 0.5 s of scaled time. Its state is not saved: it starts in its scene state, and the switches
// that opened it fire their events again at start-up. Opened and closed by scene events.

#include "engine/physics/Collider.h"
#include "game/world/SceneObjectBase.h"

namespace game {

class BigDoor : public SceneObjectBase {
public:
    static constexpr float kTurnTime = 0.5f;  // seconds of scaled time

    engine::Handle<engine::Transform> doorTrans1;     // (editor) the first leaf
    engine::Handle<engine::Transform> doorTrans2;     // (editor) the second leaf
    engine::Handle<engine::BoxCollider> boxCollider;  // (editor) blocks the way while closed
    bool isOpen = false;                              // (editor) the start state; then the current one

    // Each starts new turns without stopping running ones.
    void Open();
    void Close();

protected:
    // The start state is animated too.
    void Start() override;
};

}  // namespace game
