// The demo level's player through the real start-up: the starting items, the summary's player keys
// and the player's remarks on what the bag receives.
#include <gtest/gtest.h>

#include "app/DemoLevel.h"
#include "app/Program.h"
#include "engine/scene/SceneManager.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerUI.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"
#include "game/save/SaveManager.h"
#include "game/world/SceneSetup.h"
#include "tests/support/TestWorld.h"

using namespace game;
using Texts = std::vector<std::string>;

namespace {

// Exercises the level's player on a freshly loaded main scene. The fixture's constructor loads the
// level, so each test starts from its own new game and may change the bag, the equipment or the
// time of day. The tests reach the player and the bag through GM::ins, act on them, and read the
// result back as summary text, as spoken lines or as the damage value.
class DemoPlayerTest : public testsupport::EngineTest {
protected:
    DemoPlayerTest() {
        app::RegisterScenes();
        // A constructor cannot return a value, which rules out the ASSERT macros here, so a failed
        // load is recorded and the body goes on.
        EXPECT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
        Frames(2);  // the start step, then the equipment templates
    }
    PlayerActor& Player() { return *GM::ins->playerActor; }
    // What the player says or has queued.
    Texts Lines() {
        const PlayerUI& ui = *Player().playerUI;
        Texts out;
        // The line on show comes first and the waiting ones after it, so the result is in speaking
        // order.
        if (ui.Showing()) out.push_back(*ui.Showing());
        for (const auto& line : ui.Queue()) out.push_back(line.message);
        return out;
    }
};

TEST_F(DemoPlayerTest, ANewGameWearsTheStartingItemsAndTheSummaryShowsThem) {
    Texts keys;
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : app::Summary(2)) {
        keys.push_back(key);
        values[key] = value;
    }
    // Only the last nine keys are compared, in order; the summary may put others before them.
    EXPECT_EQ(Texts(keys.end() - 9, keys.end()),
              (Texts{"sounds", "hp", "pos", "bag", "equip", "savepoint", "panels", "enemies", "kills"}));
    EXPECT_EQ(values["hp"], "100/120");
    EXPECT_EQ(values["bag"], "旧卫衣:1,旧木刀:1,旧戒指:1");
    EXPECT_EQ(values["equip"], "武器槽:旧木刀,盔甲槽:旧卫衣,饰品1:旧戒指");
    EXPECT_EQ(values["savepoint"], "none");
}

TEST_F(DemoPlayerTest, ThePlayerRemarksOnKeysAndNewEquipment) {
    const struct {
        const char* id;
        Texts lines;
    } cases[] = {
        {"旧木刀", {}},
        {"骨刀", {"好耶新装备!", "快帮我换上"}},
        {"兽骨", {}},
        {"西侧钥匙", {"得到了一把钥匙!", "去初始之地看看有没有可以打开的门吧"}},
        {"东侧钥匙", {"得到了一把钥匙!", "好像能打开东边的大门了"}},
        {"最终钥匙", {"得到了一把钥匙!", "感觉要到终点了"}},
    };
    BagBase& bag = *GM::ins->bagSystem->GetContainer("Bag");
    for (const auto& c : cases) {
        Player().playerUI->Clear();
        // No frame runs between adding the item and reading the lines, so the remark has to be
        // queued within AddItem itself.
        bag.AddItem(c.id, 1);
        EXPECT_EQ(Lines(), c.lines) << c.id;
    }
    // Lines queue behind each other and are never suppressed.
    Player().playerUI->Clear();
    bag.AddItem("骨刀", 1);
    bag.AddItem("西侧钥匙", 1);
    // Both items were already added in the loop above, yet each gives its two lines again: 2 + 2 =
    // 4.
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(DemoPlayerTest, TheRingHearsTheLevelsDayNightSwitch) {
    PlayerActor& player = Player();
    player.AddEquip(GM::ins->bagSystem->GetItemConfigById("昼夜魔戒"), EquipCellType::Accessory1);
    Frame();
    // The baseline is read with the ring already on, so the +5 below comes from the switch to day
    // alone.
    const float damage = player.playerActorValue()->damage;
    GM::ins->sceneSetup->ChangeDay(true, 0.5f);  // the level starts by night
    Frames(32);
    EXPECT_EQ(player.playerActorValue()->damage, damage + 5);
}

}  // namespace
