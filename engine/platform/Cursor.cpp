/*
 * Records the cursor's visibility and lock mode in one shared state, which a reset replaces with
 * its defaults.
 */
#include "engine/platform/Cursor.h"

#include "engine/platform/ResetRegistry.h"

namespace engine::Cursor {
namespace {
struct State {
    bool visible = true;
    CursorLockMode lock = CursorLockMode::None;
};
// Built on first use, so calls during static initialisation find it ready.
State& S() {
    static State state;
    return state;
}
const RegisteredReset kReset{[] { Reset(); }};
}  // namespace

bool visible() {
    return S().visible;
}
void SetVisible(bool visible) {
    S().visible = visible;
}
CursorLockMode lockState() {
    return S().lock;
}
void SetLockState(CursorLockMode mode) {
    S().lock = mode;
}
void Reset() {
    S() = State{};
}

}  // namespace engine::Cursor
