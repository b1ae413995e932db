// The demo level's own data through the real start-up: its channel settings, read from their asset and
// acted on by channel-bound objects and the task table; bullets that end at its walls and boxes; and
// the letterbox masks, which cover exactly the bands outside the 16:9 area and no widget of the pause
// menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/DemoLevel.h"
#include "app/DemoWorld.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/io/JsonRecord.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/actors/BulletBehavior.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/core/PoolManager.h"
#include "game/items/TaskManager.h"
#include "game/save/SaveManager.h"
#include "game/services/ChannelConfig.h"
#include "game/services/ChannelObject.h"
#include "game/ui/CanvasFixer.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanelBase.h"
#include "tests/support/TestWorld.h"

using namespace game;
using engine::Vector3;

namespace {

class DemoLevelTest : public testsupport::EngineTest {
protected:
    void Start() {
        app::RegisterScenes();
        ASSERT_TRUE(engine::SceneManager::LoadNow(app::kMainSceneIndex));
        Frames(2);
    }
    engine::Scene& Level() { return *engine::SceneManager::Active(); }
};

TEST_F(DemoLevelTest, TheChannelComesFromItsAssetAndBindsObjectsAndTasks) {
    Start();
    const ChannelConfig* channel = GM::ins->channel.get();
    ASSERT_TRUE(channel) << "the level sets the game manager's channel";
    EXPECT_EQ(channel->channelId, "DayNightDesktop");
    EXPECT_FALSE(channel->needLogin);
    EXPECT_EQ(channel->payType, ChannelConfig::PayType::Subscription);

    const struct {
        std::vector<std::string> channels;
        bool shown;
    } cases[] = {
        {{"DayNightDesktop"}, true}, {{"Google", "DayNightDesktop"}, true}, {{"Google"}, false}, {{}, false}};
    std::vector<engine::SceneObject*> bound;
    for (const auto& c : cases) {
        engine::SceneObject& o = Level().CreateObject("Bound");
        o.AddComponent<ChannelObject>().channelName = c.channels;
        bound.push_back(&o);
    }
    Frame();
    for (std::size_t i = 0; i < bound.size(); ++i) EXPECT_EQ(bound[i]->activeSelf(), cases[i].shown) << i;

    // Every task of the table exists unless its row withholds it from the channel's pay type.
    const auto table = engine::json::Parse(engine::Assets::LoadText("Task/taskMap.json")->text);
    int withheld = 0;
    for (const auto& row : table) {
        const std::string key = row["key"].get<std::string>();
        bool dropped = false;
        if (row.contains("disablePayType"))
            for (const auto& pay : row["disablePayType"])
                dropped = dropped || pay.get<int>() == static_cast<int>(channel->payType);
        withheld += dropped;
        EXPECT_EQ(GM::ins->taskManager->GetTaskByKey(key) == nullptr, dropped) << key;
    }
    EXPECT_GT(withheld, 0) << "the table withholds a task from the level's channel";
}

// A bullet shot at a wall or a box, at the height of the player's body, ends there instead of flying
// on behind it.
TEST_F(DemoLevelTest, BulletsEndAtTheWallsAndBoxes) {
    Start();
    const struct {
        const char* what;
        Vector3 from;
        float yaw;        // degrees; 0 is north (+z)
        Vector3 behind;   // the bullet must never pass this plane...
        Vector3 outward;  // ...along this direction
    } cases[] = {
        {"the big door's wall", {-5, 1, -3}, -90, {app::world::kBigDoorAt.x - 0.5f, 0, 0}, {-1, 0, 0}},
        {"the south bound", {10, 1, -6}, 180, {0, 0, app::world::kFieldSouth - 0.5f}, {0, 0, -1}},
        {"a box", {2, 1, -3}, 180, {0, 0, -9}, {0, 0, -1}},
    };
    const BulletBehavior* prefab = BulletBehavior::Template();
    ASSERT_TRUE(prefab);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BulletBehavior* bullet =
            GM::ins->poolManager->GetGameObjectWithCompont<BulletBehavior>(prefab, nullptr);
        ASSERT_TRUE(bullet);
        bullet->transform().SetPosition(c.from);
        bullet->transform().SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
        GunBehavior::BulletValue value;
        value.damage = 1;
        value.speed = 8;
        value.lifeDistance = 15;
        value.group = Group::Enemy;
        bullet->StartBullet(value);
        float farthest = -1e9f;
        for (int i = 0; i < 64 * 3 && !bullet->isEnd; ++i) {
            Frame();
            const Vector3 p = bullet->transform().position() - c.behind;
            farthest = std::max(farthest, p.x * c.outward.x + p.z * c.outward.z);
        }
        EXPECT_TRUE(bullet->isEnd);
        EXPECT_LT(bullet->distance, value.lifeDistance) << "ended by the wall, not by its range";
        EXPECT_LT(farthest, 0) << "the bullet got behind";
    }
}

// On a 3:2 screen the pause menu is letterboxed: the masks cover the bands above and below the 16:9
// area, exactly, and leave every control of the menu in sight.
TEST_F(DemoLevelTest, TheLetterboxMasksCoverTheBandsAndNoControlOfThePauseMenu) {
    const struct { int width, height; } screens[] = {{1620, 1080}, {1600, 1200}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::Screen::SetResolution(s.width, s.height, false);
        Start();
        UIManager::instance()->ShowUIPanel("PausePanel");
        Frames(64);
        ASSERT_EQ(GM::ins->currentGameState, GameState::Pause);
        // The settings' resolution keeps the screen's shape.
        const auto width = static_cast<float>(engine::Screen::Width());
        const auto height = static_cast<float>(engine::Screen::Height());
        ASSERT_NEAR(width / height, static_cast<float>(s.width) / static_cast<float>(s.height), 1e-3f);
        const float band = (height - width * 9 / 16) / 2;
        std::vector<std::array<float, 2>> masks;  // their lowest and highest y on the screen
        for (const char* name : {"TopMask", "BottomMask"}) {
            engine::SceneObject* mask = Level().Find(name);
            ASSERT_TRUE(mask && mask->activeInHierarchy()) << name;
            const auto corners = mask->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
            masks.push_back({corners[0].y, corners[1].y});
            EXPECT_NEAR(corners[0].x, 0, 0.01f) << name;
            EXPECT_NEAR(corners[2].x, width, 0.01f) << name;
        }
        EXPECT_NEAR(masks[0][0], height - band, 0.01f);
        EXPECT_NEAR(masks[0][1], height, 0.01f);
        EXPECT_NEAR(masks[1][0], 0, 0.01f);
        EXPECT_NEAR(masks[1][1], band, 0.01f);

        auto* pause = UIManager::instance()->GetUIPanel<UIPanelBase>("PausePanel");
        ASSERT_TRUE(pause);
        int controls = 0;
        for (engine::ui::Selectable* control :
             pause->gameObject().GetComponentsInChildren<engine::ui::Selectable>()) {
            ++controls;
            const auto corners =
                control->gameObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
            for (const auto& mask : masks)
                EXPECT_TRUE(corners[1].y <= mask[0] || corners[0].y >= mask[1])
                    << control->gameObject().name() << " is under a mask";
        }
        EXPECT_GE(controls, 5);
        engine::SceneManager::Reset();
        SaveManager::Reset();
    }
}

}  // namespace
