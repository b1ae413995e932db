/*
 * Plays equipped accessories against a started player and reads the effect from the player's stats
 * and health. The ring is driven by day and night switches and acts through temporary commands on
 * the damage value, while the pendant is driven by combo hits and acts on current health. Both are
 * also taken off, to check that nothing they hooked into goes on working.
 */
#include <gtest/gtest.h>

#include "tests/actors/PlayerFixture.h"

using namespace game;
using engine::Key;
using engine::LogLevel;
using engine::Vector3;
using playertest::PlayerTest;

namespace {

// Damage: the bare 10, the wooden sword's 10 and the ring's own 2.
class ToolTest : public PlayerTest {
protected:
    void WearRing() {
        player->AddEquip(Item("昼夜魔戒"), EquipCellType::Accessory1);
        Frame();
    }
    void WearPendant() {
        player->AddEquip(Item("粉魅血坠"), EquipCellType::Accessory1);
        Frame();
    }
};

TEST_F(ToolTest, TheRingGivesFiveDamageForFiveSecondsAfterEachSwitch) {
    StartedPlayer();
    WearRing();
    // 10 + 10 + 2, the base on which the switch bonus of 5 gives 27.
    ASSERT_EQ(value->damage, 22);
    dayNight->Switch();
    EXPECT_EQ(value->damage, 27);
    // Three of the five seconds pass before the second switch. If that switch did not restart the
    // time, the bonus would be gone well before the checks below.
    Frames(64 * 3);
    dayNight->Switch();  // the 5 s start again; the bonus does not stack
    EXPECT_EQ(value->damage, 27);
    // Scaled time: a pause does not use the bonus up.
    gm->ChangeGameState(GameState::Pause);
    Frames(64 * 10);
    gm->ChangeGameState(GameState::Gaming);
    Frames(64 * 5 - 1);
    EXPECT_EQ(value->damage, 27);
    Frame();  // exactly 5 s
    EXPECT_EQ(value->damage, 27);
    // The bonus ends on the first frame past 5 s, not on the one that reaches it.
    Frame();
    EXPECT_EQ(value->damage, 22);
}

TEST_F(ToolTest, TakingTheRingOffEndsItsBonusAndItsListening) {
    StartedPlayer();
    WearRing();
    dayNight->Switch();
    ASSERT_EQ(value->damage, 27);
    player->RemoveEquip(EquipCellType::Accessory1);
    // Both the ring's own 2 and the running bonus of 5 are gone as soon as the call returns, with
    // no frame in between.
    EXPECT_EQ(value->damage, 20);
    EXPECT_EQ(value->TemporaryCommands().size(), 0u);
    dayNight->Switch();
    EXPECT_EQ(value->damage, 20);
    // A listener left behind would add the bonus again on later switches, for a ring that is no
    // longer worn.
    EXPECT_EQ(dayNight->OnDayChangeEvent.ListenerCount(), 0u);
}

TEST_F(ToolTest, ThePendantHealsOnTheThirdStepsHitsOnly) {
    StartedPlayer();
    WearPendant();
    ASSERT_EQ(value->maxHealth, 130);
    MakeTarget(player->transform().position() + Vector3{0, 0, 1});
    // A second target beside the first, so that one swing hits two and a heal counted per target
    // would show as 3 instead of 1.5.
    MakeTarget(player->transform().position() + Vector3{0.2f, 0, 1});
    // Health is noted after each of the three steps, so the list shows which step healed and not
    // only the sum.
    const auto swingThrough = [this](std::vector<float>& health) {
        for (int step = 0; step < 3; ++step) {
            Tap(Key::J);
            Frames(24);
            health.push_back(player->currentHealth);
        }
    };
    player->currentHealth = 100;
    std::vector<float> health;
    swingThrough(health);
    EXPECT_EQ(health, (std::vector<float>{100, 100, 101.5f})) << "one heal for a swing that hit two";
    // One below the maximum: a heal of 1.5 would give 130.5, which must be cut to 130.
    player->currentHealth = 129;
    Frames(64);
    health.clear();
    swingThrough(health);
    EXPECT_EQ(health.back(), 130) << "never above the maximum";

    // Off, the third step no longer heals; on again, it heals once.
    player->RemoveEquip(EquipCellType::Accessory1);
    WearPendant();
    player->currentHealth = 100;
    Frames(64);
    health.clear();
    swingThrough(health);
    // Exactly one heal: a hook left over from the first wearing would make it 103.
    EXPECT_EQ(health.back(), 101.5f);
    player->RemoveEquip(EquipCellType::Accessory1);
    player->currentHealth = 100;
    Frames(64);
    health.clear();
    swingThrough(health);
    EXPECT_EQ(health.back(), 100);
}

TEST_F(ToolTest, ThePendantOnAPlayerWithTwoStepsIsLoggedAndHealsNothing) {
    StartedPlayer(2);
    WearPendant();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the blood pendant finds no third combo step"));
    // The missing step does not undo the equip: the tool sits in its cell and can be taken off as
    // usual.
    EXPECT_TRUE(Tool(EquipCellType::Accessory1));
    player->RemoveEquip(EquipCellType::Accessory1);
    EXPECT_FALSE(Tool(EquipCellType::Accessory1));
}

}  // namespace
