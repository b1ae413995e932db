/*
 * Keeps the application settings in one file-local struct whose member initialisers are the only
 * list of defaults, so a reset just assigns a fresh struct. The accessors read and write it
 * directly, with no locking.
 */
#include "engine/platform/Application.h"

#include <utility>

#include "engine/platform/ResetRegistry.h"

namespace engine::Application {
namespace {
struct State {
    int targetFrameRate = -1;
    bool runInBackground = true;
    std::string persistentDataPath = ".";
    std::string version = "1.0.0";
    bool playing = false;
};
State state;
const RegisteredReset kReset{[] { Reset(); }};
}  // namespace

RuntimePlatform Platform() {
    return RuntimePlatform::LinuxPlayer;
}

int TargetFrameRate() {
    return state.targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    state.targetFrameRate = fps;
}

bool RunInBackground() {
    return state.runInBackground;
}
void SetRunInBackground(bool run) {
    state.runInBackground = run;
}

// The reference is to the live setting: a later set or reset changes the text behind it.
const std::string& PersistentDataPath() {
    return state.persistentDataPath;
}
// Strips all trailing slashes, so "saves//" becomes "saves", but a lone "/" stays the root.
void SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    state.persistentDataPath = std::move(path);
}

const std::string& Version() {
    return state.version;
}
void SetVersion(std::string version) {
    state.version = std::move(version);
}

bool IsPlaying() {
    return state.playing;
}
void SetPlaying(bool playing) {
    state.playing = playing;
}

void Reset() {
    state = State{};
}

}  // namespace engine::Application
