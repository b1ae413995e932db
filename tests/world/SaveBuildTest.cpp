#include <gtest/gtest.h>

#include "app/GameStartup.h"
#include "game/world/InteractiveObject.h"
#include "game/world/SaveBuild.h"
#include "game/world/SaveBuildManager.h"
#include "game/world/SaveBuildPanelOpener.h"
#include "tests/world/WorldFixture.h"

using namespace engine;
using namespace game;

namespace {

// The save-point panel: it records the save points it was opened for.
class FakePanel : public SaveBuildPanelOpener {
public:
    std::vector<std::string> shown;
    void Show(SaveBuild& build) override { shown.push_back(build.buildName()); }
};

class SaveBuildTest : public worldtest::WorldTest {
protected:
    // A save point at `at` whose interaction trigger uses it.
    static SaveBuild& Point(Scene& s, const std::string& name, Vector3 at, int sortOrder = 0) {
        SceneObject& o = s.CreateObject(name);
        o.transform().SetPosition(at);
        Trigger(o);
        auto& point = o.AddComponent<SaveBuild>();
        point.sortOrder = sortOrder;
        SaveBuild* p = &point;
        o.AddComponent<InteractiveObject>().interactiveEvent.Add(point, [p] { p->Interactive(); });
        return point;
    }
    // The level of these tests: the start, two camps of one sort order, a cave that starts inactive, and
    // a second object that takes the east camp's name.
    void Level(Scene& s) {
        Point(s, "初始之地", {0, 0, 0}, 2);
        Point(s, "东营地", {10, 0, 5}, 1);
        Point(s, "西营地", {-10, 0, 5}, 1);
        Point(s, "洞穴", {0, 0, 20}).gameObject().SetActive(false);
        Point(s, "东营地", {30, 0, 0}, 9);
        panel = std::make_shared<FakePanel>();
        gm->saveBuildPanel = panel;
    }
    SaveBuildManager& Manager() { return SaveBuilds(); }
    static std::vector<std::string> Names(const std::vector<SaveBuild*>& points) {
        std::vector<std::string> out;
        for (SaveBuild* p : points)
            out.push_back(p->buildName() + "@" + std::to_string(p->transform().position().x));
        return out;
    }
    static bool Stored(const std::string& name) { return !SaveManager::Load("SaveBuild", name).is_null(); }

    std::shared_ptr<FakePanel> panel;
};

// Every active save point is registered and gets a stored record at once; an inactive one is left out
// and has none; of two with one name the first is kept, with an error. Unknown and empty names give
// the starting place.
TEST_F(SaveBuildTest, ActiveSavePointsRegisterByNameAndUnknownNamesGiveTheStart) {
    Run([&](Scene& s) { Level(s); });
    EXPECT_EQ(Manager().allSaveBuild.size(), 3u);
    for (const char* name : {"初始之地", "东营地", "西营地"}) {
        EXPECT_TRUE(Stored(name)) << name;
        EXPECT_FALSE(Manager().allSaveBuild.at(name)->saveData.isActive);
    }
    EXPECT_FALSE(Stored("洞穴"));
    EXPECT_EQ(log.Count(LogLevel::Error, "东营地"), 1u);
    EXPECT_EQ(Manager().GetBuildByName("东营地")->transform().position().x, 10);

    for (const char* name : {"", "洞穴", "北营地"})
        EXPECT_EQ(Manager().GetBuildByName(name)->buildName(), "初始之地");
    EXPECT_TRUE(Manager().GetAllActiveSaveBuild().empty());
    EXPECT_EQ(Manager().GetBuildByName("西营地")->GetPlayerTransportPoint(), (Vector3{-10, 0.2f, 4}));
}

// Using a save point through its trigger activates it, makes it the player's last one and opens the
// panel for it; the next run on the same data folder reads all of it back.
TEST_F(SaveBuildTest, AUsedSavePointIsActiveAndTheLastOneForGood) {
    Run([&](Scene& s) { Level(s); });
    Frame();
    for (Vector3 at : {Vector3{-10, 0, 5}, Vector3{0, 0, 0}, Vector3{10, 0, 5}}) {
        PlacePlayer(at);
        Use();
    }
    PlacePlayer({30, 0, 0});
    Use();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not registered")) << "the second east camp cannot be used";
    EXPECT_EQ(panel->shown, (std::vector<std::string>{"西营地", "初始之地", "东营地"}));
    EXPECT_EQ(player->saveData->lastInteractiveSaveBuild, "东营地");

    Run([&](Scene& s) { Level(s); });
    Frame();
    EXPECT_EQ(Names(Manager().GetAllActiveSaveBuild()),
              (std::vector<std::string>{"东营地@10.000000", "西营地@-10.000000", "初始之地@0.000000"}))
        << "by sort order, equal ones by name";
    SaveBuild* last = Manager().GetBuildByName(StoredLastSaveBuild());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetPlayerTransportPoint(), (Vector3{10, 0.2f, 4}));
    EXPECT_EQ(player->transform().position(), last->GetPlayerTransportPoint())
        << "the player comes back there";

    PlacePlayer({10, 0, 5});
    Use();
    EXPECT_EQ(panel->shown, std::vector<std::string>{"东营地"})
        << "an active save point opens the panel again";
    EXPECT_TRUE(SaveManager::Load("SaveBuild", "东营地")["isActive"].get<bool>());
}

// A stored record keeps the name of the save point it belongs to, so it is saved back under its own key.
TEST_F(SaveBuildTest, ARecordWithoutItsNameIsSavedBackUnderItsKey) {
    Run({});
    SaveManager::Save("SaveBuild", "东营地", nlohmann::ordered_json{{"isActive", true}});
    Run([&](Scene& s) { Level(s); });
    SaveBuild* east = Manager().GetBuildByName("东营地");
    EXPECT_TRUE(east->saveData.isActive);
    EXPECT_EQ(east->saveData.name, "东营地");
    east->Interactive();
    EXPECT_TRUE(SaveManager::Load("SaveBuild", "").is_null());
    EXPECT_EQ(SaveManager::Load("SaveBuild", "东营地")["name"], "东营地");
}

// A scene without "初始之地" gives no save point for an unknown name, with an error, and goes on.
TEST_F(SaveBuildTest, AMissingStartIsAnErrorNotACrash) {
    Run([&](Scene& s) { Point(s, "东营地", {10, 0, 5}); });
    Frame();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << "nothing asked for the start yet";
    EXPECT_EQ(Manager().GetBuildByName("北营地"), nullptr);
    EXPECT_EQ(Manager().GetBuildByName(""), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "初始之地"), 2u);
    EXPECT_EQ(Manager().GetBuildByName("东营地")->buildName(), "东营地");
}

// The game's own start-up registers the save points before the player is set up.
TEST_F(SaveBuildTest, TheStartUpRegistersTheSavePoints) {
    LoadScene([&](Scene& s) {
        gm = &s.CreateObject("GM").AddComponent<GM>();
        gm->boot = std::make_shared<app::GameStartup>();
        // The start-up's other tables, empty: only the save points speak here.
        gm->usefulAssets.itemConfig = std::make_shared<engine::TextAsset>("itemConfig", "[]");
        gm->usefulAssets.taskMap = std::make_shared<engine::TextAsset>("taskMap", "[]");
        Point(s, "初始之地", {0, 0, 0});
        Point(s, "东营地", {10, 0, 5});
    });
    ASSERT_TRUE(SaveBuildManager::Of(*gm));
    EXPECT_EQ(SaveBuildManager::Of(*gm)->allSaveBuild.size(), 2u);
    EXPECT_TRUE(Stored("初始之地"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "save point"));
}

}  // namespace
