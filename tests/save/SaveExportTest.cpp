/*
 * Checks that a whole save can be exported, imported and wiped, and that a failed import leaves
 * the old save in place. Most tests fill the store, change it through `SaveManager`, and then call
 * `Init` or export again to compare what storage holds with what was there before. The playing
 * flag matters throughout: while the game runs, a wipe touches only the back-end in use, and
 * outside it every kind of storage is erased. The fixture turns the flag on, and the tests for the
 * other case turn it off after filling the store.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "game/save/FileSavingMethod.h"
#include "tests/save/SaveFixture.h"

using namespace game;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

class SaveExportTest : public savetest::SaveTest {
protected:
    void SetUp() override {
        engine::Application::SetPlaying(true);
        SaveManager::Init();
    }
    // Leaves the counter at 5: index 1, `Setting` 2, index 3 for the new name `Item`, then `Item`
    // 4 and, on its second save, 5. The export below shows the last stamp of each document, 2 and
    // 5.
    static void Fill() {
        SaveManager::Save("Setting", "data", Parse(R"({"language":"en","soundVolume":0.25})"));
        SaveManager::Save("Item", "Bag", Parse(R"({"itemList":[{"itemId":"火种","count":1}]})"));
        SaveManager::Save("Item", "SystemSave", Parse(R"({"isNew":false})"));
    }
};

TEST_F(SaveExportTest, ExportOfANeverWrittenSaveIsTheEmptyObject) {
    EXPECT_EQ(SaveManager::ExportData(), Json::object());
}

TEST_F(SaveExportTest, ExportAndImportRoundTripWithFreshStamps) {
    Fill();
    const Json exported = SaveManager::ExportData();
    EXPECT_EQ(exported.dump(),
              Parse(R"({"Setting":{"data":{"language":"en","soundVolume":0.25},"saveCount":2},)"
                    R"("Item":{"Bag":{"itemList":[{"itemId":"火种","count":1}]},"saveCount":5,)"
                    R"("SystemSave":{"isNew":false}}})")
                  .dump());
    const std::int64_t before = SaveManager::SaveCount();
    // Takes the counter past `before` and adds a document that the exported data lacks, so an
    // import that merged instead of replacing would end with three documents.
    SaveManager::Save("Extra", "k", 1);  // gone after the import

    ASSERT_TRUE(SaveManager::ImportData(exported));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "导入成功！"));
    SaveManager::Init();
    const Json again = SaveManager::ExportData();
    ASSERT_EQ(again.size(), 2u);
    for (const auto& [name, doc] : again.items()) {
        SCOPED_TRACE(name);
        // The stamps inside the imported data (2 and 5) are not taken over; new ones go on from
        // the running counter. They are therefore removed before the contents are compared.
        EXPECT_GT(doc["saveCount"].get<std::int64_t>(), before);
        Json a = doc, b = exported[name];
        a.erase("saveCount");
        b.erase("saveCount");
        EXPECT_EQ(a, b);
    }
}

TEST_F(SaveExportTest, ImportOfTheEmptyObjectLeavesAnEmptyErasedSave) {
    Fill();
    ASSERT_TRUE(SaveManager::ImportData(Json::object()));
    EXPECT_TRUE(SaveManager::ExportAll().first.empty());
    SaveManager::Init();
    EXPECT_EQ(SaveManager::ExportData(), Json::object());
    // Not even the index remains in the store.
    EXPECT_TRUE(engine::SaveStore::Default().Keys().empty());
}

TEST_F(SaveExportTest, BadImportsChangeNothing) {
    Fill();
    const Json before = SaveManager::ExportData();
    // In turn: a root that is an array, a document that is a number, a root that is a string, and
    // documents named like the index and like the stamp member, which the save uses itself. The
    // second has a valid `Item` beside the bad `Setting`, so the data must be checked as a whole
    // before anything is written.
    const Json bad[] = {Parse("[1]"), Parse(R"({"Item":{"Bag":1},"Setting":5})"), Parse("\"text\""),
                        Parse(R"({"Item":{},"AllFileName":{"x":1}})"), Parse(R"({"saveCount":{}})")};
    for (const Json& data : bad) {
        log.Clear();
        EXPECT_FALSE(SaveManager::ImportData(data)) << data.dump();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "导入的存档无效")) << data.dump();
        EXPECT_EQ(SaveManager::ExportData(), before);
    }

    const std::string file = dataDir + "/bad.json";
    engine::Files::WriteAllText(file, R"({"Item": {)");
    // The string overload takes a path. Text that does not parse throws, unlike the well-formed
    // but invalid data above, which returns false.
    EXPECT_ANY_THROW(SaveManager::ImportData(file));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file + " 路径的文件有问题！"));
    EXPECT_EQ(SaveManager::ExportData(), before);
}

TEST_F(SaveExportTest, FailureInTheMiddleOfAnImportRestoresTheOldSave) {
    Fill();
    const Json before = SaveManager::ExportData();
    // Taken besides the export because memory and storage must both return to the old state.
    const auto inMemory = SaveManager::ExportAll();
    // Text that is not UTF-8 cannot be written out, so the import fails after the wipe and the first
    // documents were written.
    Json data = Parse(R"({"A":{"k":1},"B":{"k":2}})");
    data["B"]["k"] = std::string("\xFF\xFE");
    EXPECT_ANY_THROW(SaveManager::ImportData(data));
    // The documents the game reads from come first: the export below reloads them from storage, and
    // would hide a half import kept in memory.
    EXPECT_EQ(SaveManager::ExportAll(), inMemory);
    // `A` had been written before `B` failed, so this shows that it was taken back.
    EXPECT_EQ(SaveManager::Load("A", "k"), Json());
    EXPECT_EQ(SaveManager::Load("Setting", "data"), Parse(R"({"language":"en","soundVolume":0.25})"));
    EXPECT_EQ(SaveManager::Load("Item", "Bag"), Parse(R"({"itemList":[{"itemId":"火种","count":1}]})"));
    EXPECT_EQ(SaveManager::ExportData(), before);
    EXPECT_EQ(SaveManager::Load("Item", "SystemSave"), Parse(R"({"isNew":false})"));
}

TEST_F(SaveExportTest, ImportOutsideTheGameErasesEveryStorageAndLandsInTheKeyValueStore) {
    // The wipe swaps the back-end three times while the import's transaction is open.
    Fill();
    // Plants leftovers in the preferences and the file folder, neither of which is the back-end in
    // use, so the wipe has to reach them on its own.
    engine::PlayerPrefs::SetString("AllFileName0", R"({"Item":null,"saveCount":1})");
    engine::PlayerPrefs::SetString("Item0", "{}");
    engine::PlayerPrefs::Save();
    engine::Files::CreateDirectories(dataDir + "/File");
    engine::Application::SetPlaying(false);
    ASSERT_TRUE(SaveManager::ImportData(Parse(R"({"A":{"k":2}})")));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Item0"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AllFileName0"));
    EXPECT_FALSE(engine::Files::DirectoryExists(dataDir + "/File"));
    ASSERT_NE(dynamic_cast<KeyValueSaveMethod*>(SaveManager::saveMethod.get()), nullptr);

    // Both the manager and the store are reset, so the values below come from what was really
    // committed and not from memory.
    SaveManager::Reset();
    engine::SaveStore::Reset();
    SaveManager::Init();
    EXPECT_EQ(SaveManager::ExportAll().first, (std::vector<std::string>{"A"}));
    EXPECT_EQ(SaveManager::Load("A", "k"), 2);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(SaveExportTest, ExportFilesAreWrittenWholeAndImportedBack) {
    Fill();
    const std::string file = dataDir + "/backup.json";
    // The old text would leave a tail behind the JSON if the export wrote over it without cutting
    // the file.
    engine::Files::WriteAllText(file, "an older, much longer backup text that must not survive");
    SaveManager::ExportDataToPath(file);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "导出成功！" + file));
    EXPECT_EQ(Parse(engine::Files::ReadAllText(file)), SaveManager::ExportData());

    const std::string folder = dataDir + "/exports";
    engine::Files::CreateDirectories(folder);
    SaveManager::ExportData(folder);
    SaveManager::ExportData(folder);  // same second or not, one file per second
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    // Two exports give one file when they fall in the same second and two when the clock ticks
    // between them.
    ASSERT_GE(files.size(), 1u);
    ASSERT_LE(files.size(), 2u);
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(name.ends_with(".kxsavedata")) << name;
    // The name must work as a file name, so a time in it may not bring blanks or colons.
    EXPECT_EQ(name.find_first_of(" /:"), std::string::npos) << name;
    EXPECT_TRUE(log.Contains(LogLevel::Info, "路径：" + folder));

    // Overwrites the bag first, so the value read back can only come from the file.
    SaveManager::Save("Item", "Bag", 0);
    ASSERT_TRUE(SaveManager::ImportData(files[0].string()));
    EXPECT_EQ(SaveManager::Load("Item", "Bag")["itemList"][0]["itemId"], "火种");
}

TEST_F(SaveExportTest, WipeWhileRunningErasesOnlyTheBackEndInUse) {
    Fill();
    // Puts data in the back-ends that are not in use, which a wipe during play has to leave alone.
    engine::PlayerPrefs::SetString("Item0", "kept");
    engine::PlayerPrefs::Save();
    engine::Files::CreateDirectories(dataDir + "/File");
    SaveManager::DeleteLocalData();
    EXPECT_TRUE(SaveManager::ExportAll().first.empty());
    EXPECT_FALSE(engine::Files::FileExists(engine::SaveStore::DefaultFilePath()));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Item0"));
    EXPECT_TRUE(engine::Files::DirectoryExists(dataDir + "/File"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[QIVLOG]清除数据成功!!!"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[QIVLOG]检测是否有存档1False"));
    SaveManager::Init();
    EXPECT_EQ(SaveManager::ExportData(), Json::object());
}

TEST_F(SaveExportTest, WipeOutsideTheGameErasesEveryKindOfStorage) {
    Fill();
    engine::Application::SetPlaying(false);
    // Switching the back-end and calling `Init` makes the manager write its next document into the
    // preferences. With the files below, three kinds of storage then hold data.
    SaveManager::saveMethod = std::make_shared<PreferencesSaveMethod>();
    SaveManager::Init();
    SaveManager::Save("Item", "Bag", 1);
    {
        FileSavingMethod files;
        files.Save("Item0", "{}");
    }
    // The key-value store is selected again before the wipe, so the preferences and files go
    // although they are not the current back-end.
    SaveManager::saveMethod = std::make_shared<KeyValueSaveMethod>();
    SaveManager::DeleteLocalData();
    engine::PlayerPrefs::Reset();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Item0"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("AllFileName0"));
    EXPECT_FALSE(engine::Files::DirectoryExists(dataDir + "/File"));
    EXPECT_FALSE(engine::Files::FileExists(engine::SaveStore::DefaultFilePath()));
    // Whichever back-ends the wipe passes through, it must end on the one that was selected.
    EXPECT_NE(dynamic_cast<KeyValueSaveMethod*>(SaveManager::saveMethod.get()), nullptr);
}

}  // namespace
