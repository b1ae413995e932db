// The program's run over a data folder whose save cannot serve: it ends before play with a clear
// error and exit status 1, and a run that goes well leaves the folder free and tidy.
#include <gtest/gtest.h>

#include "app/Program.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "game/save/SaveManager.h"
#include "tests/engine/io/FaultyDisk.h"
#include "tests/support/TestWorld.h"

using engine::LogLevel;

namespace {

class ProgramStartTest : public testsupport::EngineTest {
protected:
    int Run() {
        app::Options options;
        options.frames = 3;
        options.scene = "Main";
        options.dataDir = dataDir + "/data";
        game::SaveManager::Reset();
        engine::SaveStore::Reset();
        return app::Run(options);
    }
};

TEST_F(ProgramStartTest, ASaveThatCannotBeReadOrWrittenEndsTheRunBeforePlay) {
    ASSERT_EQ(Run(), 0);  // a save to start from
    const struct {
        const char* what;
        bool full, unreadable;
        const char* cause;
        const char* error;
    } cases[] = {
        {"a full disk", true, false, "database or disk is full", "cannot be written"},
        {"a disk that cannot be read", false, true, "disk I/O error", "cannot start: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        {
            testsupport::FaultyDisk disk;
            disk.full = c.full;
            disk.unreadable = c.unreadable;
            EXPECT_EQ(Run(), 1);
            engine::SaveStore::Reset();
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.cause));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        EXPECT_FALSE(log.Contains(LogLevel::Info, "StartGame")) << "play started";
    }
    // Nothing of the save was lost: the next run finds the settings of the first.
    log.Clear();
    ASSERT_EQ(Run(), 0);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "新存档"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ProgramStartTest, ARunRemovesWhatAKilledRunLeftAndFreesTheFolderAtItsEnd) {
    const std::string data = dataDir + "/data";
    engine::Files::CreateDirectories(data);
    engine::Files::WriteAllText(data + "/Preferences.json.tmp99-0", "half");
    // Backups killed midway, beside a user's backup that stays.
    const std::string backups = data + "/SaveDataBackUp";
    engine::Files::CreateDirectories(backups);
    for (const char* name : {"bob.tmp99-0", "玩家01.tmp12345-7", "bob"})
        engine::Files::WriteAllText(backups + "/" + name, "{}");
    ASSERT_EQ(Run(), 0);
    EXPECT_FALSE(engine::Files::FileExists(data + "/Preferences.json.tmp99-0"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "removed 1 temporary files"));
    EXPECT_FALSE(engine::Files::FileExists(backups + "/bob.tmp99-0"));
    EXPECT_FALSE(engine::Files::FileExists(backups + "/玩家01.tmp12345-7"));
    EXPECT_TRUE(engine::Files::FileExists(backups + "/bob"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "removed 2 temporary files that an interrupted backup left in"));
    engine::DataFolderLock next(data);
}

}  // namespace
