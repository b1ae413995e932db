/*
 * Checks typed preferences that live in memory and reach their JSON file only through Save. Reset
 * drops the state in memory, so the next access loads the file again, and the tests use it in
 * place of a program restart. A file that can't be used is logged, kept beside the original under
 * a ".damaged" name and treated as holding nothing.
 */
#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/io/JsonFwd.h"
#include "engine/io/Preferences.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class PreferencesTest : public testsupport::EngineTest {};

TEST_F(PreferencesTest, TypedValuesSurviveSaveAndReload) {
    PlayerPrefs::SetString("name", "玩家");
    PlayerPrefs::SetInt("level", -7);
    PlayerPrefs::SetInt("count", 7);
    PlayerPrefs::SetFloat("volume", 0.3f);
    PlayerPrefs::SetInt("gone", 1);
    // Deleted before the Save, so the key must not reach the file.
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Save();
    PlayerPrefs::Reset();

    EXPECT_EQ(PlayerPrefs::GetString("name"), "玩家");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), -7);
    EXPECT_EQ(PlayerPrefs::GetInt("count"), 7);
    // Exact equality is meant: the float has to pass through the JSON text without losing a bit.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.3f);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // Another kind of value, or none, gives the fallback.
    EXPECT_EQ(PlayerPrefs::GetInt("name", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("level", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(PreferencesTest, UnsavedChangesAreNotOnDiskAndSaveLeavesNoTemporaryFile) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::Save();
    int files = 0;
    // A temporary file left behind by Save would show up here as a second entry with another name.
    for (const auto& e : std::filesystem::directory_iterator(dataDir)) {
        ++files;
        EXPECT_EQ(e.path().filename(), "Preferences.json");
    }
    EXPECT_EQ(files, 1);
}

TEST_F(PreferencesTest, DamagedFileIsLoggedAndKeptAside) {
    // The object itself is one level, hence depth - 1 arrays: nested(3) gives {"a": 1, "deep":
    // [[]]}.
    const auto nested = [](int depth) {
        return "{\"a\": 1, \"deep\": " + std::string(static_cast<std::size_t>(depth - 1), '[') +
               std::string(static_cast<std::size_t>(depth - 1), ']') + "}";
    };
    for (const std::string& text :
         {std::string("{\"a\": 1,"), std::string("[1]"), nested(json::kMaxDepth + 1), nested(200000)}) {
        SCOPED_TRACE(text.substr(0, 40));
        // Without the Reset the values in memory would answer, and the new file would not be read.
        PlayerPrefs::Reset();
        Files::WriteAllText(PlayerPrefs::FilePath(), text);
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Preferences.json"));
        EXPECT_EQ(Files::ReadAllText(PlayerPrefs::FilePath() + ".damaged"), text);
        // After the damage a Save must again produce a file that loads.
        PlayerPrefs::SetInt("b", 1);
        PlayerPrefs::Save();
        PlayerPrefs::Reset();
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
        // Frees the plain ".damaged" name; otherwise the copy of the next round would get a
        // numbered one.
        Files::DeleteFile(PlayerPrefs::FilePath() + ".damaged");
        log.Clear();
    }
    // Nesting up to the limit is an ordinary file.
    PlayerPrefs::Reset();
    Files::WriteAllText(PlayerPrefs::FilePath(), nested(json::kMaxDepth));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    // A later damaged file goes beside the earlier one, not over it.
    for (const char* text : {"{\"a\": 1,", "[2]"}) {
        PlayerPrefs::Reset();
        Files::WriteAllText(PlayerPrefs::FilePath(), text);
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    }
    EXPECT_EQ(Files::ReadAllText(PlayerPrefs::FilePath() + ".damaged"), "{\"a\": 1,");
    EXPECT_EQ(Files::ReadAllText(PlayerPrefs::FilePath() + ".damaged-2"), "[2]");
}

}  // namespace
