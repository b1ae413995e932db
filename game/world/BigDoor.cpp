#include "game/world/BigDoor.h"

#include "engine/tween/Tween.h"

namespace game {

namespace {

// The leaf's turn is owned by the leaf: a leaf that goes ends its turn.
void TurnLeaf(engine::Transform* leaf, engine::Vector3 euler) {
    if (!leaf) return;
    engine::Tweens::To(
        *leaf, [leaf] { return leaf->localRotation(); },
        [leaf](engine::Quaternion q) { leaf->SetLocalRotation(q); }, engine::Quaternion::Euler(euler),
        BigDoor::kTurnTime);
}

}  // namespace

void BigDoor::Start() {
    if (isOpen)
        Open();
    else
        Close();
}

void BigDoor::Open() {
    isOpen = true;
    if (boxCollider) boxCollider->SetEnabled(false);
    TurnLeaf(doorTrans1.Get(), {0, 90, 0});
    TurnLeaf(doorTrans2.Get(), {0, -90, 0});
}

void BigDoor::Close() {
    isOpen = false;
    if (boxCollider) boxCollider->SetEnabled(true);
    TurnLeaf(doorTrans1.Get(), {0, 0, 0});
    TurnLeaf(doorTrans2.Get(), {0, 0, 0});
}

}  // namespace game
