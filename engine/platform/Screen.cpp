/*
 * Holds the size in force beside the size last asked for; the registered reset restores both.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/platform/ResetRegistry.h"

namespace engine::Screen {
namespace {
constexpr Resolution kHeadless{2400, 1080, true};
Resolution current = kHeadless;
Resolution requested{};
const RegisteredReset kReset{[] { Reset(); }};
}  // namespace

int Width() {
    return current.width;
}
int Height() {
    return current.height;
}
bool FullScreen() {
    return current.fullScreen;
}

void SetResolution(int width, int height, bool fullScreen) {
    // Keeps the raw values while current is raised to at least 1: asking for 0 by -5 records
    // exactly that but applies 1 by 1.
    requested = {width, height, fullScreen};
    current = {std::max(width, 1), std::max(height, 1), fullScreen};
}

Resolution LastRequested() {
    return requested;
}

void Reset() {
    current = kHeadless;
    requested = {};
}

}  // namespace engine::Screen
