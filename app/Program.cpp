#include "app/Program.h"

#include <fmt/format.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>

#include "app/DemoLevel.h"
#include "app/Describe.h"
#include "app/GameStartup.h"
#include "app/InputScript.h"
#include "app/UIScriptVerbs.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/Files.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"
#include "game/actors/EnemyManager.h"
#include "game/actors/PlayerActor.h"
#include "game/core/GM.h"
#include "game/items/BagSystem.h"
#include "game/save/SaveManager.h"
#include "game/services/SaveBackup.h"
#include "game/ui/UIManager.h"
#include "game/world/AndroidLocal.h"
#include "game/world/SceneSetup.h"

namespace app {
namespace {

const char* StateName(game::GameState s) {
    switch (s) {
        case game::GameState::Null:
            return "Null";
        case game::GameState::Title:
            return "Title";
        case game::GameState::Gaming:
            return "Gaming";
        case game::GameState::Pause:
            return "Pause";
    }
    return "?";
}

// Succeeds only when from_chars uses up the whole text, so "12x", " 12", "+12" and "" all fail,
// and a number outside the range of T fails too. For a floating-point T the words "inf" and "nan"
// do parse, so a caller has to check the range itself.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && p == end;
}

// Lines of the input script applied in the run, when a script was given.
std::optional<std::size_t> scriptLinesApplied;
// Whether the input script sets the brightness (its lines were read), and whether the warning that
// they have no effect was given.
bool scriptSetsBrightness = false;
bool brightnessIgnoredLogged = false;
// OnDayChangeEvents raised in the run, the start state's included.
int dayChanges = 0;
// The frame under way (0 before the first), for the log's time stamps; a worker thread may log.
std::atomic<int> runFrame{0};

const char* LevelPrefix(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Info:
            return "[info] ";
        case engine::LogLevel::Warning:
            return "[warning] ";
        case engine::LogLevel::Error:
            return "[error] ";
    }
    return "";
}

// Prints the log as the console does, each line after the run's time and frame ("[12.350 f741] "),
// so that a user sees when things happen without re-running with other --frames. The time is the end
// of the frame, the time the input script's lines are written in.
class StampedConsole final : public engine::LogSink {
public:
    explicit StampedConsole(double fps) : fps_(fps) {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddSink(this);
    }
    ~StampedConsole() override {
        engine::Log::RemoveSink(this);
        engine::Log::SetConsoleEnabled(true);
    }
    StampedConsole(const StampedConsole&) = delete;
    StampedConsole& operator=(const StampedConsole&) = delete;

    void Write(const engine::LogLine& line) override {
        const int frame = runFrame.load();
        const std::string out =
            fmt::format("[{:.3f} f{}] {}{}\n", frame / fps_, frame, LevelPrefix(line.level), line.text);
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }

private:
    double fps_;
};

void PrintSummary(int frames) {
    std::string line = "summary:";
    for (const auto& [key, value] : Summary(frames)) line += " " + key + "=" + value;
    std::cout << line << std::endl;
}

// One decimal, and never "-0.0".
std::string OneDecimal(float v) {
    // A small negative such as -0.04 is rounded to "-0.0", while -0.06 gives "-0.1" and keeps its
    // sign.
    std::string text = fmt::format("{:.1f}", v);
    return text == "-0.0" ? "0.0" : text;
}

// The player's health, place, bag, equipment and the save point used last.
void AppendPlayerSummary(const game::GM* gm, std::vector<std::pair<std::string, std::string>>& out) {
    const game::PlayerActor* player = gm ? gm->playerActor.Get() : nullptr;
    if (player) {
        // Without its value data the player still gets an hp pair, with 0 as the maximum.
        const game::PlayerValue* value = player->playerActorValue();
        out.emplace_back("hp", fmt::format("{}/{}", std::lround(player->currentHealth),
                                           std::lround(value ? value->maxHealth : 0.0f)));
        const engine::Vector3 p = player->transform().position();
        out.emplace_back("pos", OneDecimal(p.x) + "," + OneDecimal(p.y) + "," + OneDecimal(p.z));
    }
    // The bag does not depend on the player. An empty bag still gives a pair, with an empty value;
    // only a missing bag leaves the pair out.
    if (const game::BagBase* bag = gm && gm->bagSystem ? gm->bagSystem->GetContainer("Bag") : nullptr) {
        std::string cells;
        for (const game::CellData& c : bag->saveData.itemList)
            cells += (cells.empty() ? "" : ",") + c.itemId + ":" + std::to_string(c.count);
        out.emplace_back("bag", cells);
    }
    if (player && player->saveData) {
        std::string equips;
        // The slots are walked in this fixed order, so the text does not depend on how the
        // equipment is stored. A slot without an entry is skipped.
        for (game::EquipCellType slot :
             {game::EquipCellType::Weapon, game::EquipCellType::Armour, game::EquipCellType::Accessory1}) {
            const std::string name(game::EquipCellTypeName(slot));
            if (const std::string* id = player->saveData->equips.Find(name))
                equips += (equips.empty() ? "" : ",") + name + ":" + *id;
        }
        out.emplace_back("equip", equips);
        const std::string& last = player->saveData->lastInteractiveSaveBuild;
        out.emplace_back("savepoint", last.empty() ? "none" : last);
    }
}

// The scenes for the usage text, one a line, the first as the default.
std::string SceneList() {
    std::string out;
    // Taken by reference because the default is recognised by its address; a copy would never
    // match and no scene would be marked.
    for (const SceneInfo& scene : kScenes)
        out += fmt::format("                    {:<7} {}{}\n", scene.name, scene.about,
                           &scene == &kScenes.front() ? " (default)" : "");
    return out;
}

// Matches the whole name, case included. The result points into kScenes, so there is nothing to
// free; nullptr means no such scene.
const SceneInfo* FindScene(const std::string& name) {
    for (const SceneInfo& scene : kScenes)
        if (name == scene.name) return &scene;
    return nullptr;
}

}  // namespace

std::string Usage() {
    return "usage: daynight [options]\n"
           "  --frames N      frames to run (default 600)\n"
           "  --fps F         simulated frame rate (default 60)\n"
           "  --data-dir DIR  folder for the game's persistent data (default " +
           DefaultDataDir() +
           ")\n"
           "  --brightness S  where the screen brightness comes from: auto (the input script when it\n"
           "                  has brightness lines, else the backlight where there is one, else\n"
           "                  fixed), script (the input script's lines, 60 until the first), fixed (60)\n"
           "  --input FILE    feed the virtual devices from a timed input script (see README.md)\n"
           "  --scene NAME    the scene to start in:\n" +
           SceneList() +
           "  --seed N        seed the game's random numbers with N, so that a scripted run repeats\n"
           "                  exactly (default: from the clock)\n"
           "  --timestamps    start every log line with the run's time and frame: [12.350 f741]\n"
           "  --describe      list the level's places (KIND NAME x,y,z) and the click paths of the\n"
           "                  panels' buttons and fields, then exit without playing\n"
           "  --help          show this text\n";
}

// A variable that is set but empty counts as unset, so the search goes on from XDG_DATA_HOME to
// HOME and then to the working directory. With only HOME=/home/u the result is
// "/home/u/.local/share/daynight". The folder is not created here; Run does that.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/daynight";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/daynight";
    return "./daynight-data";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    o.dataDir = DefaultDataDir();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, o.frames) || o.frames < 0) {
                error = fmt::format("--frames needs a whole number from 0 to {}, not \"{}\"",
                                    std::numeric_limits<int>::max(), *v);
                return std::nullopt;
            }
        } else if (a == "--fps") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, o.fps) || !(o.fps > 0) || o.fps > 10000) {
                error = "--fps needs a number above 0 and at most 10000, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--brightness") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (*v == "auto") {
                o.brightness = game::BrightnessMode::Auto;
            } else if (*v == "script") {
                o.brightness = game::BrightnessMode::Script;
            } else if (*v == "fixed") {
                o.brightness = game::BrightnessMode::Fixed;
            } else {
                error = "--brightness needs auto, script or fixed, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--input") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--input needs a file";
                return std::nullopt;
            }
            o.inputFile = *v;
        } else if (a == "--scene") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!FindScene(*v)) {
                std::string names;
                for (const SceneInfo& scene : kScenes)
                    names += std::string(names.empty() ? "" : ", ") + scene.name;
                error = "--scene needs one of " + names + ", not \"" + *v + "\"";
                return std::nullopt;
            }
            o.scene = *v;
        } else if (a == "--timestamps") {
            o.timestamps = true;
        } else if (a == "--describe") {
            o.describe = true;
        } else if (a == "--seed") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            int seed = 0;
            if (!ParseNumber(*v, seed)) {
                error = fmt::format("--seed needs a whole number from {} to {}, not \"{}\"",
                                    std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), *v);
                return std::nullopt;
            }
            o.seed = seed;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

// Pairs whose source is absent are mostly left out, so a reader should look them up by key and not
// by position. With no GM the state is "none".
std::vector<std::pair<std::string, std::string>> Summary(int frames) {
    std::vector<std::pair<std::string, std::string>> out;
    const game::GM* gm = game::GM::ins;
    out.emplace_back("state", gm ? StateName(gm->currentGameState) : "none");
    out.emplace_back("frames", std::to_string(frames));
    if (scriptLinesApplied) out.emplace_back("inputLines", std::to_string(*scriptLinesApplied));
    if (const game::SceneSetup* setup = gm ? gm->sceneSetup.Get() : nullptr) {
        out.emplace_back("day", setup->isDay ? "1" : "0");
        out.emplace_back("switches", std::to_string(dayChanges));
    }
    out.emplace_back("saveCount", std::to_string(game::SaveManager::SaveCount()));
    if (gm && gm->audioManager)
        out.emplace_back("sounds", std::to_string(gm->audioManager->playingAudios.size()));
    AppendPlayerSummary(gm, out);
    std::string panels;
    if (const game::UIManager* manager = game::UIManager::instance())
        for (const std::string& name : manager->OpenPanelNames())
            panels += (panels.empty() ? "" : ",") + name;
    out.emplace_back("panels", panels.empty() ? "none" : panels);
    // The cast gives nullptr both for no manager and for one of another type; either way the enemy
    // pairs are left out.
    const auto* enemies = gm ? dynamic_cast<const game::EnemyManager*>(gm->enemyManager.Get()) : nullptr;
    if (enemies) {
        // Living enemies over the size of the manager's list, so 2 alive of 5 reads "2/5".
        const std::string alive = std::to_string(enemies->AliveCount());
        out.emplace_back("enemies", alive + "/" + std::to_string(enemies->enemies.size()));
        out.emplace_back("kills", std::to_string(enemies->KillCount()));
    }
    return out;
}

// Has to run before InputScript::Load, as verbs must be known when the script is read. Registering
// replaces an earlier reader of the same name, so a further call adds no duplicates.
void RegisterScriptVerbs() {
    // Line kinds of the input script beyond the built-in ones: one line per module.
    // brightness N: the screen brightness (0..255) from then on.
    InputScript::RegisterVerb(
        "brightness",
        [](const std::vector<std::string>& args, std::string& error) -> std::optional<InputScript::Action> {
            int value = 0;
            if (args.size() != 1 || !ParseNumber(args[0], value) || value < 0 || value > 255) {
                error = "needs one whole number from 0 to 255";
                return std::nullopt;
            }
            // Set while the script is read, not when the line falls due, because Run chooses the
            // brightness source before the first frame.
            scriptSetsBrightness = true;
            return [value] {
                // The flag limits this to one warning a run, however many brightness lines the
                // script has.
                if (!game::AndroidLocal::SetScriptedBrightness(value) && !brightnessIgnoredLogged) {
                    engine::Log::Warning(
                        "input script: brightness lines have no effect with the brightness source " +
                        game::AndroidLocal::SourceDescription());
                    brightnessIgnoredLogged = true;
                }
            };
        });
    // click PATH, type PATH TEXT: the interface, as a touch and typing would.
    RegisterUIScriptVerbs();
}

namespace {

// Reads the input script the options name, if any. False when it cannot be read (logged): the run
// stops before anything starts.
bool LoadScript(const Options& options, std::optional<InputScript>& script) {
    scriptSetsBrightness = brightnessIgnoredLogged = false;
    if (options.inputFile.empty()) return true;
    RegisterScriptVerbs();
    std::string error;
    script = InputScript::Load(options.inputFile, error);
    if (!script) engine::Log::Error("input script: " + error);
    return script.has_value();
}

// Makes the data folder, holds its lock until the run ends (a second program on the folder would write
// the save from its own memory), clears what an interrupted run left and makes it the game's. False
// when the run cannot have it (logged).
bool TakeDataFolder(const std::string& dataDir, std::optional<engine::DataFolderLock>& lock) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        engine::Log::Error("cannot create the data folder \"" + dataDir + "\": " + ec.message());
        return false;
    }
    try {
        lock.emplace(dataDir);
    } catch (const engine::IoError& e) {
        engine::Log::Error(std::string("cannot start: ") + e.what());
        return false;
    }
    const std::vector<std::string> leftovers = engine::Files::DeleteTemporaryFiles(dataDir);
    if (!leftovers.empty())
        engine::Log::Info("removed " + std::to_string(leftovers.size()) +
                          " temporary files that an interrupted run left in \"" + dataDir + "\"");
    engine::Application::SetPersistentDataPath(dataDir);
    // A backup killed midway leaves its temporary in the backup folder, a copy of the whole save each.
    const std::vector<std::string> backupLeftovers = game::SaveBackup::DeleteTemporaryFiles();
    if (!backupLeftovers.empty())
        engine::Log::Info("removed " + std::to_string(backupLeftovers.size()) +
                          " temporary files that an interrupted backup left in \"" +
                          game::SaveBackup::Folder() + "\"");
    return true;
}

// Play ends and the scenes go.
void EndRun() {
    engine::Application::SetPlaying(false);
    engine::SceneManager::Reset();
}

// A run that cannot go on: why, in the log; exit status 1.
int Stop(const std::string& why) {
    engine::Log::Error(why);
    EndRun();
    return 1;
}

// A save that cannot be read or written at start-up ends the run before play: going on would lose every
// change. During play a write that fails is logged and the game goes on. The game's start-up comes with
// the main scene: at once, or once the launch scene lets it activate, so each frame asks.
class StartCheck {
public:
    explicit StartCheck(const std::string& dataDir)
        : failedBefore_(game::SaveManager::FailedWrites()),
          cannotWrite_("cannot start: the save in \"" + dataDir + "\" cannot be written (see above)") {}

    // False once, when the game has just started and its start-up failed to write.
    bool StartedWell() {
        if (started_ || !game::GM::ins) return true;
        started_ = true;
        if (game::SaveManager::FailedWrites() != failedBefore_) return false;
        // The start state's event comes on the scene's first frame, so subscribing now counts it.
        if (game::GM::ins->sceneSetup) {
            game::SceneSetup& setup = *game::GM::ins->sceneSetup;
            setup.OnDayChangeEvent.Add(setup, [] { ++dayChanges; });
        }
        return true;
    }
    bool Started() const { return started_; }
    const std::string& CannotWrite() const { return cannotWrite_; }

private:
    std::uint64_t failedBefore_;
    bool started_ = false;
    std::string cannotWrite_;
};

// Loads the first scene, and with it (unless it is the launch scene) the game's start-up. Returns
// the exit status of a run that ends there.
std::optional<int> StartFirstScene(const Options& options, StartCheck& start) {
    // A script that sets the brightness is what the run is meant to follow, whatever the machine has.
    const bool followScript = options.brightness == game::BrightnessMode::Auto && scriptSetsBrightness;
    game::AndroidLocal::Register({followScript ? game::BrightnessMode::Script : options.brightness});
    RegisterScenes();
    GameStartup::SetRandomSeed(options.seed);
    const SceneInfo* first = options.scene.empty() ? &kScenes.front() : FindScene(options.scene);
    if (!first) return Stop("cannot start: there is no scene named \"" + options.scene + "\"");
    try {
        if (!engine::SceneManager::LoadNow(first->buildIndex))
            return Stop(std::string("cannot start: the scene ") + first->name + " is missing");
    } catch (const engine::IoError& e) {
        return Stop(std::string("cannot start: ") + e.what());
    } catch (const engine::AssetError& e) {
        // A data file the game cannot go on without: the scene is never played half made.
        return Stop(std::string("cannot start: ") + e.what());
    }
    if (!start.StartedWell()) return Stop(start.CannotWrite());
    return std::nullopt;
}

// The run's frames, each after the script's lines due by its end; then the summary. Returns the exit
// status.
int RunFrames(const Options& options, std::optional<InputScript>& script, StartCheck& start) {
    const auto delta = static_cast<float>(1.0 / options.fps);
    int framesRun = 0;
    try {
        for (int i = 0; i < options.frames; ++i) {
            runFrame = i + 1;
            // The end of frame i + 1; the tolerance keeps "at 1.5" on the frame that ends at 1.5 s.
            if (script) script->ApplyUntil((i + 1) / options.fps + 1e-9);
            FeedScriptedPointer();
            engine::Engine::Step(delta);
            framesRun = i + 1;
            if (!start.StartedWell()) return Stop(start.CannotWrite());
        }
    } catch (const InputScript::Stopped& e) {
        // A line that could only be checked once due: the run ends there, as a bad line ends it, but
        // with the state it reached, which is what a user needs to see to write the line right.
        engine::Log::Error("input script: " + std::string(e.what()));
        scriptLinesApplied = script->applied();
        PrintSummary(framesRun);
        EndRun();
        return 2;
    } catch (const engine::IoError& e) {
        // A scene load that cannot read the save: starting the scene afresh would write defaults over it.
        return Stop(std::string(start.Started() ? "stopped: " : "cannot start: ") + e.what());
    } catch (const engine::AssetError& e) {
        return Stop(std::string(start.Started() ? "stopped: " : "cannot start: ") + e.what());
    }

    if (script) scriptLinesApplied = script->applied();
    PrintSummary(options.frames);
    EndRun();
    return 0;
}

}  // namespace

int Run(const Options& options) {
    if (options.describe) {
        Describe(std::cout);
        return 0;
    }
    runFrame = 0;
    std::optional<StampedConsole> stamped;
    if (options.timestamps) stamped.emplace(options.fps);

    // A script that cannot be read stops the run before anything starts.
    std::optional<InputScript> script;
    if (!LoadScript(options, script)) return 2;
    std::optional<engine::DataFolderLock> lock;
    if (!TakeDataFolder(options.dataDir, lock)) return 1;
    engine::Application::SetPlaying(true);

    dayChanges = 0;
    StartCheck start(options.dataDir);
    if (const std::optional<int> ended = StartFirstScene(options, start)) return *ended;
    return RunFrames(options, script, start);
}

}  // namespace app
