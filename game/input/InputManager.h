#pragma once
// InputManager: queries on the older axis-and-key input. GM creates and owns it at start-up and calls
// Init once; its per-frame step does nothing.

namespace game {

class InputManager {
public:
    // Subscribes the per-frame step to GM::ins->OnUpdate.
    void Init();

    // The axes "Horizontal" and "Vertical", -1 to 1.
    float GetHorizontal() const;
    float GetVertical() const;
    // A key or mouse button went down in this frame.
    bool AnyKeyDown() const;
    // The key for the next line of dialogue: Space went down in this frame, or else the left mouse
    // button did.
    bool DialogueNext() const;

private:
    void Update() {}
};

}  // namespace game
