#pragma once
// The pointer's cursor: whether it is shown and how it is held to the window. Headless, the state is
// recorded for tests to read. Main thread only.

namespace engine {

enum class CursorLockMode {
    None,      // free
    Locked,    // held at the window's centre
    Confined,  // kept inside the window
};

namespace Cursor {
bool visible();
void SetVisible(bool visible);
CursorLockMode lockState();
void SetLockState(CursorLockMode mode);
// Free and visible (registered with the reset registry).
void Reset();
}  // namespace Cursor

}  // namespace engine
