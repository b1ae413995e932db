/*
 * Tests the life of a dropped item: a hop under gravity, a short pause, a flight to the player and
 * one unit added to the bag, after which the loot goes back to its pool. A small fixture registers
 * two icon sprites and steps frames until the bag reports a count, so timings are checked as frame
 * counts at 64 frames a second. The cases then disturb that path with a pause, a missing or
 * failing icon, a reuse during loading and two drops of one item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/actors/EnemyFixture.h"

using namespace enemytest;
using engine::LogLevel;
using engine::Vector3;

namespace {

class LootTest : public EnemyTest {
protected:
    LootTest() {
        // The sprites are made by the member initialisers below, which run before this body, so
        // both are already there to be registered.
        engine::Assets::Register("Sprite/骨头.png", bone);
        engine::Assets::Register("Sprite/月石.png", moon);
    }
    // Steps frames until the bag holds `count` of `id`, at most `limit`; the frames stepped, or -1.
    int FramesUntilBagHolds(const std::string& id, int count, int limit = 400) {
        // The count is looked at before each step, so 0 means the bag already held enough.
        for (int i = 0; i <= limit; ++i) {
            if (BagCount(id) >= count) return i;
            Frame();
        }
        return -1;
    }
    static std::shared_ptr<engine::Sprite> Named(const char* name) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        return sprite;
    }
    std::shared_ptr<engine::Sprite> bone = Named("bone");
    std::shared_ptr<engine::Sprite> moon = Named("moon");
};

TEST_F(LootTest, HopsShowingItsIconThenFliesIntoTheBagAndBackToThePool) {
    Run({});
    game::Loot* loot = game::Loot::CreatLoot("骨头", {0, 1.5f, 0});
    ASSERT_NE(loot, nullptr);
    EXPECT_FALSE(loot->spriteRenderer->enabled()) << "hidden until the icon arrives";
    Frames(2);
    EXPECT_TRUE(loot->spriteRenderer->enabled());
    EXPECT_EQ(loot->spriteRenderer->sprite, bone);
    float peak = 0;
    bool fellBelowStart = false;
    for (int i = 0; i < 70 && loot->isFalling; ++i) {
        Frame();
        peak = std::max(peak, loot->transform().position().y);
    }
    fellBelowStart = !loot->isFalling && loot->transform().position().y < 1.5f;
    EXPECT_TRUE(fellBelowStart);
    // Rise of v * v / (2 * g): a take-off speed of 5 under 9.8 gives about 1.28 above the start at
    // 1.5, a peak near 2.78.
    EXPECT_NEAR(peak, 1.5f + 25 / (2 * 9.8f), 0.1f);

    const int frames = FramesUntilBagHolds("骨头", 1);
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(frames, (0.5f + 1) * 64, 2) << "a pause of 0.5 s, then the flight of 1 s";
    EXPECT_TRUE(FlyingLoot().empty());
    EXPECT_TRUE(loot->transform().Parent() == gm->poolManager->poolContainer());
}

TEST_F(LootTest, APauseFreezesItAndTheFlightEndsAtTheMovingPlayer) {
    Run({});
    game::Loot::CreatLoot("骨头", {0, 1.5f, 0});
    const int unpaused = FramesUntilBagHolds("骨头", 1);
    ASSERT_GT(unpaused, 0);

    game::Loot* loot = game::Loot::CreatLoot("骨头", {0, 1.5f, 0});
    Frames(100);  // into the flight
    gm->ChangeGameState(game::GameState::Pause);
    Frame();  // the step drawn in this frame was computed with the last frame's time
    const Vector3 frozen = loot->transform().position();
    Frames(40);
    EXPECT_EQ(loot->transform().position(), frozen);
    gm->ChangeGameState(game::GameState::Gaming);
    Vector3 last;
    // Already stepped since the loot was made: 100 before the pause, 1 after the switch and 40
    // frozen.
    int frames = 141;
    for (; frames < 400 && BagCount("骨头") < 2; ++frames) {
        player->transform().SetPosition(player->transform().position() + Vector3{0.05f, 0, 0});
        // Read before the step, because landing hands the loot back to the pool and its place then
        // says nothing about the flight.
        last = loot->transform().position();
        Frame();
    }
    EXPECT_NEAR(frames, unpaused + 41, 1);
    EXPECT_LT(Vector3::Distance(last, player->transform().position() + Vector3{0, 1, 0}), 0.5f)
        << "the curve bends toward the player on the move";
}

TEST_F(LootTest, ItemsWithoutAnIconOrWhoseIconFailsStillReachTheBag) {
    Run({});
    engine::Assets::SetFailing("Sprite/月石.png", true);
    game::Loot* plain = game::Loot::CreatLoot("无图", {0, 1, 0});
    game::Loot* failed = game::Loot::CreatLoot("月石", {1, 1, 0});
    Frames(2);
    EXPECT_FALSE(plain->spriteRenderer->enabled());
    EXPECT_EQ(plain->spriteRenderer->sprite, nullptr);
    EXPECT_GT(FramesUntilBagHolds("无图", 1), 0);
    // Both flights run at once, so this one may have landed while the other was awaited, and 0
    // frames is fine.
    EXPECT_GE(FramesUntilBagHolds("月石", 1), 0);
    EXPECT_EQ(failed->spriteRenderer->sprite, nullptr);
}

TEST_F(LootTest, AReusedLootShowsOnlyItsLatestIconAndLandsOnce) {
    Run({});
    engine::Assets::SetLoadFrames("Sprite/骨头.png", 4);
    game::Loot* loot = game::Loot::CreatLoot("骨头", {0, 1.5f, 0});
    // A second Init before the first icon is in: the slow bone answer, 4 frames, must lose to the
    // moon one.
    loot->Init(gm->bagSystem->GetItemConfigById("月石"));
    Frames(6);
    EXPECT_EQ(loot->spriteRenderer->sprite, moon) << "the older answer came last and was ignored";
    EXPECT_GE(FramesUntilBagHolds("月石", 1), 0);
    Frames(200);
    EXPECT_EQ(BagCount("月石"), 1);
    EXPECT_EQ(BagCount("骨头"), 0);
}

TEST_F(LootTest, TwoLootsOfOneItemAddOneEachWithTheirOwnEvent) {
    Run({});
    std::vector<int> added;
    Bag().OnAddItemEvent.Add(*this, [&](const game::BagItemConfig&, std::int32_t n) { added.push_back(n); });
    game::Loot::CreatLoot("骨头", {0, 1.5f, 0});
    game::Loot::CreatLoot("骨头", {2, 1.5f, 0});
    ASSERT_GE(FramesUntilBagHolds("骨头", 2), 0);
    EXPECT_EQ(added, (std::vector<int>{1, 1}));
    EXPECT_EQ(game::Loot::CreatLoot("不存在", {}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "不存在的物品id"));
}

}  // namespace
