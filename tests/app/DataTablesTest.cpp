// The level's data tables under assets/: the shipped files read as the level was built before they were
// data, and a damaged file is refused with its name and the cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/DataTables.h"
#include "app/DemoEnemies.h"
#include "app/DemoLevel.h"
#include "app/PickupRemarks.h"
#include "engine/assets/AssetRegistry.h"
#include "game/save/SaveManager.h"
#include "game/startup/Interface.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// Runs loaders against scratch copies of the assets in which one file is damaged. The asset root
// and the save state outlive a single test, so the fixture resets them.
class DataTablesTest : public testsupport::EngineTest {
protected:
    DataTablesTest() { game::SaveManager::Reset(); }
    // RootWith leaves the process pointing at a scratch root, and the next fixture takes its
    // source folder from Assets::Root(), so the assets are reset before that happens.
    ~DataTablesTest() override {
        engine::Assets::Reset();
        game::SaveManager::Reset();
    }

    // An asset root of its own holding a copy of the shipped assets, with `file` (an address) replaced by
    // `text`, or removed when `text` is null.
    std::string RootWith(const std::string& name, const std::string& file, const char* text) {
        const fs::path root = fs::path(dataDir) / name;
        fs::create_directories(root);
        // Copying the whole tree keeps every other asset intact, so an error can only come from
        // the one file changed below. Overwriting lets a folder left by an earlier call be reused.
        fs::copy(shipped_, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove(root / file);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before anything loads it. Binary mode keeps line ends as given.
        if (text) std::ofstream(root / file, std::ios::binary) << text;
        engine::Assets::Reset();
        engine::Assets::SetRoot(root.string());
        // Returns the path in quotes, as the error messages print it. It is joined as plain text
        // because the comparison is by character: for a name ending in a slash, such as "trees
        // outside AI/", fs::path would not give the doubled separator.
        return "\"" + root.string() + "/" + file + "\"";
    }

private:
    // Read while the fixture is constructed, before RootWith can change the root, so each call
    // copies the shipped assets and not the damaged copy of the call before.
    const std::string shipped_ = engine::Assets::Root();
};

// Returns the message of a TableError, or a text that matches no expected message when the load
// succeeds. An exception of another type passes through and fails the test.
template <class F>
std::string ErrorOf(F load) {
    try {
        load();
    } catch (const app::TableError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(DataTablesTest, DamagedEnemyTablesAreRefusedNamingTheFileTheRowAndTheCause) {
    const std::string kinds = app::kEnemyKindsTable, placed = app::kDemoEnemiesTable;
    const char* claw =
        R"("attack": {"type": "claw", "radius": 1.5, "delay": 0.1}, "dayDrops": [], "nightDrops": [])";
    // Builds the text of a table with one row, of which the cases below replace a single piece.
    // They rely on find returning the first match: "30" is the health, "10" the damage, and
    // "Melee" followed by "max" the trees. Changing the order or the numbers here can move those
    // edits to another member.
    const auto kind = [claw](const std::string& members) {
        return "[{\"kind\": \"Melee\", \"trees\": \"Melee\", \"maxHealth\": 30, \"damage\": 10, "
               "\"moveSpeed\": 2, "
               "\"boss\": false, " +
               members + (members.empty() ? "" : ", ") + claw + "}]";
    };
    // In each error {} stands for the quoted path, known only once the scratch root exists. The
    // doubled kind is made by cutting the outer brackets, giving "[{row},{row}]", so the second
    // copy is row 1. The unknown kind also sits in row 1, behind a row with a known kind, which
    // shows that rows are counted from 0.
    const struct {
        const char* what;
        std::string file;
        std::string text;  // "-" removes the file
        std::string error;
    } cases[] = {
        {"no kinds", kinds, "-", "enemy kinds: there is no file {}"},
        {"kinds not JSON", kinds, "[{\"kind\": ", "enemy kinds: {} is no JSON ("},
        {"kinds not rows", kinds, "{\"Melee\": {}}", "enemy kinds: {} is no array of rows but an object"},
        {"a kind without its health", kinds, R"([{"kind": "Melee", "trees": "Melee"}])",
         "enemy kinds: {} row 0: it has no \"maxHealth\""},
        {"a health of none", kinds, kind("").replace(kind("").find("30"), 2, "0"),
         "enemy kinds: {} row 0: \"maxHealth\" is out of range: 0"},
        {"a text for a number", kinds, kind("").replace(kind("").find("10"), 2, "\"10\""),
         "enemy kinds: {} row 0: \"damage\" is no number"},
        {"trees outside AI/", kinds, kind("").replace(kind("").find("\"Melee\", \"max"), 7, "\"../x\""),
         "enemy kinds: {} row 0: \"trees\" is no name of letters, digits and _: \"../x\""},
        {"an unknown attack", kinds, kind("").replace(kind("").find("claw"), 4, "bite"),
         "enemy kinds: {} row 0: the attack \"bite\" is none of"},
        {"a kind twice", kinds, "[" + kind("").substr(1, kind("").size() - 2) + "," + kind("").substr(1),
         "enemy kinds: {} row 1: the kind \"Melee\" is already row 0"},
        {"no placements", placed, "-", "enemy placements: there is no file {}"},
        {"a place of two numbers", placed, R"([{"kind": "Melee", "name": "Wolf", "at": [0, 17]}])",
         "enemy placements: {} row 0: \"at\" is no [x, y, z]"},
        {"an unknown kind", placed, R"([{"kind": "Melee", "name": "Wolf", "at": [0, 0, 1]},
                                        {"kind": "Dragon", "name": "Smaug", "at": [0, 0, 2]}])",
         "enemy placements: {} row 1: no enemy kind \"Dragon\" in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = RootWith(c.what, c.file, c.text == "-" ? nullptr : c.text.c_str());
        std::string expected = c.error;
        expected.replace(expected.find("{}"), 2, file);
        // Looks for a part of the message, since some expected texts stop before details such as
        // the JSON parser's own words. The second load in the output runs only when the check
        // fails.
        EXPECT_NE(ErrorOf([] { app::LoadEnemyTables(); }).find(expected), std::string::npos)
            << ErrorOf([] { app::LoadEnemyTables(); }) << "\n  expected: " << expected;
    }
}

// Damage must also stop the building of the level, where it arrives as an engine::AssetError that
// still carries the table's message.
TEST_F(DataTablesTest, ALevelWhoseEnemyTableIsDamagedIsNotBuiltAndTheErrorNamesTheFile) {
    const std::string file = RootWith("damaged", app::kDemoEnemiesTable, "[{\"kind\": \"Melee\"");
    engine::Scene level("Main", app::kMainSceneIndex);
    try {
        app::BuildDemoLevel(level);
        // Without this, a build that throws nothing would pass, because the only other check sits
        // in the catch block.
        ADD_FAILURE() << "the level was built without its enemies";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("enemy placements: " + file + " is no JSON ("),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(DataTablesTest, DamagedPickupRemarksAreRefusedNamingTheFileTheRowAndTheCause) {
    // A null text makes RootWith remove the file. In the "both id and tag" case the first row has
    // just an id, so the error has to name row 1.
    const struct {
        const char* what;
        const char* text;
        std::string error;
    } cases[] = {
        {"missing", nullptr, "pickup remarks: there is no file {}"},
        {"not rows", R"({"id": "西侧钥匙"})", "pickup remarks: {} is no array of rows but an object"},
        {"both id and tag",
         R"([{"id": "西侧钥匙", "say": ["a"]}, {"id": "骨刀", "tag": "装备", "say": ["b"]}])",
         "pickup remarks: {} row 1: it needs either an \"id\" or a \"tag\""},
        {"neither", R"([{"say": ["a"]}])",
         "pickup remarks: {} row 0: it needs either an \"id\" or a \"tag\""},
        {"says nothing", R"([{"id": "西侧钥匙", "say": []}])", "pickup remarks: {} row 0: \"say\" is empty"},
        {"says a number", R"([{"id": "西侧钥匙", "say": [1]}])",
         "pickup remarks: {} row 0: \"say\" holds a non-text"},
        {"an exception to an id", R"([{"id": "西侧钥匙", "except": ["骨刀"], "say": ["a"]}])",
         "pickup remarks: {} row 0: \"except\" goes with a \"tag\", not an \"id\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = RootWith(c.what, app::kPickupRemarksTable, c.text);
        std::string expected = c.error;
        expected.replace(expected.find("{}"), 2, file);
        const std::string error = ErrorOf([] { app::LoadPickupRemarks(); });
        EXPECT_NE(error.find(expected), std::string::npos) << error << "\n  expected: " << expected;
    }
}

TEST_F(DataTablesTest, TheShippedManagerActionsBindWhatTheyBoundAndADamagedFileIsLoggedWithItsName) {
    // Lists each binding of the UIManager map as a path and action pair, in the map's order, and
    // checks on the way that the four actions exist. It uses EXPECT and an early return because a
    // fatal ASSERT cannot be used in a function that returns a value.
    const auto bindings = [] {
        std::vector<std::pair<std::string, std::string>> out;
        const auto actions = game::LoadManagerActions();
        const engine::InputActionMap* map = actions->FindActionMap("UIManager");
        EXPECT_TRUE(map);
        if (!map) return out;
        for (const auto& b : map->bindings()) out.emplace_back(b.path, b.action);
        for (const char* action : {"Cancel", "TabLeft", "TabRight", "Pause"})
            EXPECT_TRUE(actions->FindAction(action)) << action;
        return out;
    };
    EXPECT_EQ(bindings(), (std::vector<std::pair<std::string, std::string>>{
                              {"<Keyboard>/escape", "Cancel"},
                              {"<Gamepad>/buttonEast", "Cancel"},
                              {"<Gamepad>/leftTrigger", "TabLeft"},
                              {"<Gamepad>/rightTrigger", "TabRight"},
                              {"<Gamepad>/start", "Pause"},
                          }));
    // Has to come before the damaged file is loaded, since that load logs an error.
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));

    // This map declares Cancel alone and has no bindings. TabLeft, TabRight and Pause are all
    // absent, and the message expected below names TabLeft.
    const std::string file = RootWith("no pause", game::kManagerActionsAsset,
                                      R"({"name": "UIManager", "maps": [{"name": "UIManager",
        "actions": [{"name": "Cancel", "type": "Button"}]}]})");
    // The call repeats the lambda's checks, so the map and all four actions must still be found
    // although the file was refused.
    EXPECT_TRUE(bindings().empty()) << "the actions stand in, bound to nothing";
    EXPECT_TRUE(log.Contains(LogLevel::Error, file +
                                                  " is no usable action asset (the map \"UIManager\" has no "
                                                  "action \"TabLeft\")"))
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

}  // namespace
