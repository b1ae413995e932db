#pragma once
// Interactable: a level object that the player uses with the interact action while it is in reach
// (the world's interaction triggers). The player keeps the one in reach and calls it when the action
// is pressed. Implementers are components, so engine::LifeOf(obj) tells whether one still lives.

namespace game {

class Interactable {
public:
    virtual ~Interactable() = default;
    // The player used it.
    virtual void Interact() = 0;
};

}  // namespace game
