#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/Files.h"
#include "engine/platform/Application.h"
#include "game/save/SaveManager.h"
#include "game/services/SaveBackup.h"
#include "tests/support/TestWorld.h"

using namespace game;
namespace fs = std::filesystem;
using Kind = SaveBackup::Contents::Kind;

namespace {

class SaveBackupTest : public testsupport::EngineTest {
protected:
    // The base constructor has already set the data path to the test's folder when the store is
    // started here.
    SaveBackupTest() {
        engine::Application::SetPlaying(true);
        SaveManager::Init();
    }
};

TEST_F(SaveBackupTest, OnlyIdsThatNameAFileInsideTheFolderAreValid) {
    using Ids = std::initializer_list<std::string>;
    // Letters of any script and decimal digits; the longest id leaves room for the temporary's suffix.
    std::string longest;
    while (longest.size() < 198) longest += "名";
    longest += "01";
    for (const std::string& id : Ids{"alice", "A-b_c.9", "a.b", ".hidden", "a..b", "玩家01", "名字", "Ωμέγα",
                                     "ﾃｽﾄ", "١٢٣", "x.tmp", "x.tmp1", std::string(200, 'x'), longest})
        EXPECT_TRUE(SaveBackup::IsValidUserId(id)) << id;
    for (const std::string& id : Ids{"",
                                     ".",
                                     "..",
                                     "../x",
                                     "a/b",
                                     "/abs",
                                     "a\\b",
                                     "a b",
                                     "a\tb",
                                     std::string("a\0b", 3),
                                     "a\x7f",
                                     "a\xc2\x85",
                                     "a\xe2\x80\xa8",
                                     "玩家\xe3\x80\x80",
                                     "a\xff",
                                     "\xe7\x8e",
                                     "a:b",
                                     "a*b",
                                     "☺",
                                     "x.tmp12-3",
                                     std::string(201, 'x'),
                                     longest + "x"})
        EXPECT_FALSE(SaveBackup::IsValidUserId(id)) << id;
}

TEST_F(SaveBackupTest, TheFolderLiesBesideAnEditorsAssetsFolderAndElseInsideTheDataFolder) {
    // Only a last path part of exactly "Assets", with or without a trailing slash, moves the
    // folder up beside it. "MyAssets", or "Assets" further up the path, does not.
    const struct {
        const char* data;
        const char* folder;
    } cases[] = {
        {"/p/Project/Assets", "/p/Project/SaveDataBackUp"},
        {"/p/Project/Assets/", "/p/Project/SaveDataBackUp"},
        {"/p/Assets/save", "/p/Assets/save/SaveDataBackUp"},
        {"/p/MyAssets", "/p/MyAssets/SaveDataBackUp"},
        {"/p/data", "/p/data/SaveDataBackUp"},
    };
    for (const auto& c : cases) {
        engine::Application::SetPersistentDataPath(c.data);
        EXPECT_EQ(SaveBackup::Folder(), c.folder) << c.data;
    }
    // Relies on the data path of the last row still being set, so a new last row changes this
    // expectation.
    EXPECT_EQ(SaveBackup::PathOf("bob"), "/p/data/SaveDataBackUp/bob");
}

TEST_F(SaveBackupTest, WritesTheWholeSaveOverTheOldBackupThroughATemporaryFile) {
    SaveManager::Save("Item", "Bag", 1);
    SaveManager::Save("payData", "ChargeRecord", Json::array({5}));
    const std::string folder = dataDir + "/SaveDataBackUp";
    engine::Files::CreateDirectories(folder);
    // The old backup is longer than the new one, so writing over it without cutting it off would
    // leave a tail of '#'.
    engine::Files::WriteAllText(folder + "/alice", std::string(10000, '#'));

    SaveBackup::Write("alice");
    EXPECT_EQ(engine::Files::ReadAllText(folder + "/alice"), SaveManager::ExportData().dump());
    std::size_t files = 0;
    // Any other file adds 100, so the sum is 1 only when "alice" is there alone; one leftover file
    // would make it 101.
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.path().filename() == "alice" ? 1 : 100;
    EXPECT_EQ(files, 1u) << "no temporary file is left beside the backup";

    const SaveBackup::Contents read = SaveBackup::Read("alice");
    EXPECT_EQ(read.kind, Kind::Save);
    EXPECT_EQ(read.data, SaveManager::ExportData());
    EXPECT_EQ(SaveBackup::Read("nobody").kind, Kind::Missing);
}

TEST_F(SaveBackupTest, OnlyNothingAtAllReadsAsNoBackup) {
    const std::string folder = dataDir + "/SaveDataBackUp";
    engine::Files::CreateDirectories(folder + "/folder");
    fs::create_symlink(folder + "/gone", folder + "/dangling");
    fs::create_symlink(folder + "/folder", folder + "/toFolder");
    engine::Files::WriteAllText(folder + "/file", "{}");
    fs::create_symlink(folder + "/file", folder + "/toFile");
    const struct {
        const char* id;
        Kind kind;
        const char* fault;
    } cases[] = {
        {"nothing", Kind::Missing, ""},
        {"folder", Kind::Broken, "is a folder, not a backup file"},
        {"toFolder", Kind::Broken, "is a folder, not a backup file"},
        {"dangling", Kind::Broken, "is a link to nothing, not a backup file"},
        {"toFile", Kind::Save, ""},
    };
    for (const auto& c : cases) {
        const SaveBackup::Contents read = SaveBackup::Read(c.id);
        EXPECT_EQ(read.kind, c.kind) << c.id;
        EXPECT_NE(read.fault.find(c.fault), std::string::npos) << c.id << ": " << read.fault;
    }
}

TEST_F(SaveBackupTest, AFolderThatCannotBeMadeIsReported) {
    // A plain file takes the folder's name, so the directory cannot be created and Write must
    // throw.
    engine::Files::WriteAllText(dataDir + "/SaveDataBackUp", "a file where the folder goes");
    EXPECT_THROW(SaveBackup::Write("alice"), engine::IoError);
}

// Valid JSON is not enough: anything but an object is Broken. An empty text is told apart from the
// empty object "{}", and a fault text is given for Broken only.
TEST_F(SaveBackupTest, TextsReadAsEmptyAWholeSaveOrBroken) {
    const struct {
        const char* text;
        Kind kind;
    } cases[] = {
        {"", Kind::Empty},
        {"{}", Kind::Save},
        {R"({"Item":{"Bag":1}})", Kind::Save},
        {"null", Kind::Broken},
        {"[1]", Kind::Broken},
        {"\"text\"", Kind::Broken},
        {R"({"Item":)", Kind::Broken},
    };
    for (const auto& c : cases) {
        const SaveBackup::Contents read = SaveBackup::Parse(c.text);
        EXPECT_EQ(read.kind, c.kind) << c.text;
        EXPECT_EQ(read.fault.empty(), c.kind != Kind::Broken) << c.text;
    }
}

}  // namespace
