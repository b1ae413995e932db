#pragma once
// Application-wide settings and facts: the platform kind, the frame-rate target, running in the
// background, the persistent data folder, the build's version and the "is the game running" flag.

#include <string>

namespace engine {

// The engine's platform numbering (only the kinds the game names).
enum class RuntimePlatform : int {
    WindowsEditor = 7,
    WindowsPlayer = 2,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
};

namespace Application {
RuntimePlatform Platform();

// Frames per second the game asks for; -1 means the platform default.
int TargetFrameRate();
void SetTargetFrameRate(int fps);

bool RunInBackground();
void SetRunInBackground(bool run);

// Folder where the game keeps its saves and other persistent files (UTF-8 path, no trailing slash).
// Empty while something builds a level that must leave no file behind (the navigation surfaces keep
// no cache then).
const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string path);

// The version text of this build, "1.0.0" until the program sets it.
const std::string& Version();
void SetVersion(std::string version);

// True while the game loop runs; false in tests unless a test sets it.
bool IsPlaying();
void SetPlaying(bool playing);

void Reset();
}  // namespace Application

}  // namespace engine
