#pragma once
// The screen. Headless: 2400 x 1080 until a resolution is set; never 0 high.

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
};

namespace Screen {
int Width();
int Height();
bool FullScreen();
// Applies at once on this platform. A height below 1 is raised to 1.
void SetResolution(int width, int height, bool fullScreen);
// The last resolution asked for through SetResolution (zero when none was asked).
Resolution LastRequested();
void Reset();
}  // namespace Screen

}  // namespace engine
