#pragma once
// The daynight program: options, the run loop and the summary line.

#include <optional>
#include <string>
#include <vector>

#include "game/world/BrightnessSource.h"

namespace app {

struct Options {
    int frames = 600;
    double fps = 60;
    std::string dataDir;
    game::BrightnessMode brightness = game::BrightnessMode::Auto;
    std::string inputFile;    // the input script, or empty
    std::string scene;        // the scene to start in, by name; empty: the launch scene
    std::optional<int> seed;  // of the game's random numbers; none: from the clock
    bool timestamps = false;  // every log line starts with the run's time and frame
    bool describe = false;    // list the level's places and the widgets' paths instead of playing
    bool help = false;
};

// Parses argv (without the program name). On a bad option returns nullopt and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();
std::string DefaultDataDir();

// The state of the game as "key=value" pairs, in order.
std::vector<std::pair<std::string, std::string>> Summary(int frames);

// Registers the extra line kinds of the input script (InputScript::RegisterVerb).
void RegisterScriptVerbs();

// Runs the game headless; returns the exit code.
int Run(const Options& options);

}  // namespace app
