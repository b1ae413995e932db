#pragma once
// The fades of the screens' covered work (sleep, teleport, crafting), through GM::fadeInPanel. The
// callbacks belong to the game manager, not to the panel that asked: a panel closed or destroyed
// meanwhile never leaves the screen covered or a step half done. Without a fade panel the screen
// counts as covered and uncovered at once.

#include <functional>

namespace game {

// Covers the screen, then runs `covered`.
void CoverScreen(std::function<void()> covered);
// `delay` seconds of real time later uncovers the screen, then runs `uncovered` (may be empty).
void UncoverScreenLater(float delay, std::function<void()> uncovered);

}  // namespace game
