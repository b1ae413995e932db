// The program's start-up: `daynight --scene Main --frames 1` (the main scene built, the save opened,
// one frame played) against a hello world that opens an SQLite database and reads a row, each as a
// whole process started and waited for. The data folder is warm (a run before the rounds made the
// save and the navigation mesh's cache), as on every start but a player's first. Each round starts
// each program once, in an order that turns from round to round; the figures are the medians of the
// rounds' ratios. Beside them, the same hello world with the game's other shared libraries loaded
// shows the part of the start that any program linked like the game pays before its own code runs, and
// that one saving a changed value as the save store does adds what any start that saves pays.

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchMain.h"

extern char** environ;

namespace {

constexpr int kRounds = 21;

struct Times {
    double wall = -1;  // seconds from the start to the end; negative when it could not run or failed
    double cpu = 0;    // seconds of processor time, user and system
};

// Runs `argv` with its output dropped.
Times Run(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return {};
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto seconds = [](timeval t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

bool MakeDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "CREATE TABLE hello(value TEXT); INSERT INTO hello VALUES('hello, world');",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "daynight-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    const std::string data = folder + "/data", database = folder + "/hello.db",
                      written = folder + "/written.db";
    // The game, the hello world it is measured against, then the two floors: the hello world with the
    // game's libraries, and that one saving a value.
    const std::vector<std::string> programs[] = {
        {DAYNIGHT_PROGRAM, "--scene", "Main", "--frames", "1", "--data-dir", data},
        {HELLO_SQLITE_PROGRAM, database},
        {HELLO_LIBRARIES_PROGRAM, database},
        {HELLO_LIBRARIES_PROGRAM, written, "write"},
    };
    constexpr int kPrograms = 4;

    int code = 0;
    std::vector<double> ratios, cpuRatios, floorRatios, savingRatios, times[kPrograms];
    bool ran = MakeDatabase(database) && MakeDatabase(written);
    for (const auto& argv : programs) ran = ran && Run(argv).wall >= 0;
    if (!ran) {
        std::printf("start-up: the programs could not run\n");
        code = 1;
    } else {
        for (int round = 0; round < kRounds; ++round) {
            Times t[kPrograms];
            for (int i = 0; i < kPrograms; ++i) {
                const int which = (round + i) % kPrograms;
                t[which] = Run(programs[which]);
            }
            if (std::any_of(std::begin(t), std::end(t), [](const Times& x) { return x.wall <= 0; })) continue;
            ratios.push_back(t[0].wall / t[1].wall);
            floorRatios.push_back(t[2].wall / t[1].wall);
            savingRatios.push_back(t[3].wall / t[1].wall);
            if (t[1].cpu > 0) cpuRatios.push_back(t[0].cpu / t[1].cpu);
            for (int i = 0; i < kPrograms; ++i) times[i].push_back(t[i].wall * 1000);
        }
    }
    if (code == 0) {
        bench::detail::PrintMedian("start-up --scene Main --frames 1, whole process", times[0], " ms", "");
        bench::detail::PrintMedian("SQLite hello world, whole process", times[1], " ms", "");
        bench::detail::PrintMedian("the same with the game's shared libraries loaded", times[2], " ms", "");
        bench::detail::PrintMedian("the same, saving a value as the save store does", times[3], " ms", "");
        bench::detail::PrintMedian("start-up --scene Main --frames 1 / SQLite hello world", ratios, "x",
                                   "at most 2x");
        // Less moved by other work on the machine than the times from start to end.
        bench::detail::PrintMedian("the same, processor time", cpuRatios, "x", "");
        bench::detail::PrintMedian("hello world with the game's shared libraries / SQLite hello world",
                                   floorRatios, "x", "");
        bench::detail::PrintMedian("the same saving a value as the save store does / SQLite hello world",
                                   savingRatios, "x", "");
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
