/*
 * Exercises three save back ends (key-value store, preferences and separate files), either
 * directly or through SaveManager. Texts are saved under keys that end in a slot number, then
 * checked for replacement, survival on disk, deletion and recovery from a damaged store or a
 * failed write. The file back end writes in the background, so a test calls WaitIdle or destroys
 * the object before it looks at the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Preferences.h"
#include "game/save/FileSavingMethod.h"
#include "tests/save/SaveFixture.h"

using namespace game;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

class SaveMethodsTest : public savetest::SaveTest {};

// Long enough for any loaded machine; only a writer that never ends reaches it.
constexpr std::chrono::seconds kWriterBound{30};

TEST_F(SaveMethodsTest, EveryBackEndKeepsTextsAndReadsNothingForANewKey) {
    std::vector<std::pair<std::string, std::shared_ptr<ISave>>> methods = {
        {"key-value", std::make_shared<KeyValueSaveMethod>()},
        {"preferences", std::make_shared<PreferencesSaveMethod>()},
        {"files", std::make_shared<FileSavingMethod>()},
    };
    for (auto& [name, method] : methods) {
        SCOPED_TRACE(name);
        EXPECT_EQ(method->Load("Never0"), std::nullopt);
        method->Save("Item0", "{\"中\":1}");
        // The same key again: the later text must replace the first, so the loads below expect 2.
        method->Save("Item0", "{\"中\":2}");
    }
    // The vector holds the only reference, so this assignment returns after the old object's
    // destructor has run.
    methods[2].second = std::make_shared<FileSavingMethod>();  // the old one drained its queue
    // Without these resets the loads below could be answered from memory and prove nothing about
    // the disk.
    engine::PlayerPrefs::Reset();
    engine::SaveStore::Reset();
    for (auto& [name, method] : methods) {
        SCOPED_TRACE(name);
        EXPECT_EQ(method->Load("Item0"), "{\"中\":2}");
    }
    EXPECT_EQ(methods[0].second->backupCount(), 1);
    EXPECT_EQ(methods[1].second->backupCount(), 2);
    EXPECT_EQ(methods[2].second->backupCount(), 3);
}

TEST_F(SaveMethodsTest, KeyValueWipeDeletesListedCopiesThenTheWholeFile) {
    SaveManager::Init();
    SaveManager::Save("Item", "Bag", 1);
    // Written past SaveManager, so a wipe that went only by the saved names would leave it behind.
    engine::SaveStore::Default().Set("Stranger", "x");
    KeyValueSaveMethod().DeletAll();
    EXPECT_FALSE(engine::Files::FileExists(engine::SaveStore::DefaultFilePath()));
    EXPECT_FALSE(engine::SaveStore::Default().Has("Stranger"));
    KeyValueSaveMethod().DeletAll();  // no index: still deletes the default file
    EXPECT_FALSE(engine::Files::FileExists(engine::SaveStore::DefaultFilePath()));
}

TEST_F(SaveMethodsTest, DamagedStoreFileIsSetAsideAndTheGameStartsOnAFreshOne) {
    const std::string garbage(8192, 'x');
    engine::Files::WriteAllText(engine::SaveStore::DefaultFilePath(), garbage);
    SaveManager::Init();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "the save store \"" + engine::SaveStore::DefaultFilePath() + "\" is damaged"));
    EXPECT_EQ(engine::Files::ReadAllText(engine::SaveStore::DefaultFilePath() + ".damaged"), garbage);
    SaveManager::Save("Setting", "data", 1);
    SaveManager::Init();
    EXPECT_EQ(SaveManager::Load("Setting", "data"), 1);
}

TEST_F(SaveMethodsTest, PreferencesWipeDeletesOnlyTheStoresCopies) {
    // Set before Init so that start-up and both saves use this back end.
    SaveManager::saveMethod = std::make_shared<PreferencesSaveMethod>();
    SaveManager::Init();
    SaveManager::Save("Item", "Bag", 1);
    SaveManager::Save("Item", "Bag", 2);  // both slots used
    // Not saved through SaveManager, so unlike the key-value wipe this one must leave it alone.
    engine::PlayerPrefs::SetString("GameSetting_First", "1");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Item1"));
    SaveManager::saveMethod->DeletAll();
    engine::PlayerPrefs::Reset();  // what is on disk
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Item0"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Item1"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AllFileName0"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AllFileName1"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("GameSetting_First"));
}

TEST_F(SaveMethodsTest, FileBackEndDeletesSlotsAndTheWholeFolderWithoutFollowingLinks) {
    FileSavingMethod files;
    files.Delete("Never");
    // Delete takes the name without a slot number and tries each of the three slots, logging
    // Never0, Never1 and Never2 as absent.
    EXPECT_EQ(log.Count(LogLevel::Info, "文件不存在"), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, files.FilePath() + "Never2文件不存在"));

    const std::string outside = dataDir + "/outside";
    engine::Files::CreateDirectories(outside);
    engine::Files::WriteAllText(outside + "/keep", "keep");
    files.Save("A0", "a");
    files.Save("A1", "b");
    files.Save("../../escape0", "x");  // encoded: stays inside the folder
    ASSERT_TRUE(files.WaitIdle(kWriterBound));
    EXPECT_TRUE(engine::Files::FileExists(files.FilePath() + "A0"));
    EXPECT_FALSE(engine::Files::FileExists(dataDir + "/escape0"));
    EXPECT_EQ(files.Load("../../escape0"), "x");
    files.Delete("A");
    EXPECT_FALSE(engine::Files::FileExists(files.FilePath() + "A1"));

    engine::Files::CreateDirectories(files.FilePath() + "nested/deeper");
    // The wipe must remove the link itself; going through it would delete the "keep" file outside.
    fs::create_directory_symlink(outside, engine::Files::PathOf(files.FilePath() + "link"));
    files.DeletAll();
    EXPECT_FALSE(engine::Files::DirectoryExists(files.FilePath()));
    EXPECT_TRUE(engine::Files::FileExists(outside + "/keep"));
    files.DeletAll();  // no folder: nothing happens
}

TEST_F(SaveMethodsTest, FileWriterTakesEveryWriteEvenOneMadeWhileItFinishes) {
    // Saves arrive at uneven moments, many of them while the writer is finding its queue empty; each
    // key's last text must be the one on disk.
    {
        // The inner scope destroys this writer before the second object reads, so the loads see
        // only what reached the disk.
        FileSavingMethod files;
        for (int round = 0; round < 200; ++round) {
            files.Save("K" + std::to_string(round % 7), std::to_string(round));
            if (round % 3 == 0) {
                // Waiting every third round leaves the writer with an empty queue, so the next
                // save meets it just as it goes idle.
                ASSERT_TRUE(files.WaitIdle(kWriterBound));
            }
            if (round % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(round % 50));
        }
    }
    FileSavingMethod files;
    for (int k = 0; k < 7; ++k) {
        int last = -1;
        // Finds the highest round that wrote this key: 199 % 7 is 3, so K3 ends with 199, while K4
        // was last written in round 193.
        for (int round = 0; round < 200; ++round)
            if (round % 7 == k) last = round;
        EXPECT_EQ(files.Load("K" + std::to_string(k)), std::to_string(last)) << "key " << k;
    }
}

TEST_F(SaveMethodsTest, WriterFailureIsLoggedAndALaterSaveStartsANewWriter) {
    // A plain file where the folder should be makes every write fail.
    engine::Files::WriteAllText(dataDir + "/File", "in the way");
    FileSavingMethod files;
    files.Save("A0", "a");
    // A writer that stopped on an error must also count as idle, or this wait would run to its
    // bound and fail.
    ASSERT_TRUE(files.WaitIdle(kWriterBound));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "file save writer stopped"));
    // With the plain file gone the folder can be created, so the next save can succeed on the same
    // object.
    engine::Files::DeleteFile(dataDir + "/File");
    files.Save("B0", "b");
    ASSERT_TRUE(files.WaitIdle(kWriterBound));
    EXPECT_EQ(files.Load("B0"), "b");
}

}  // namespace
