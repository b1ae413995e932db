/*
 * Checks how actors take damage, heal, flash, get knocked back, face and warn. The tests build
 * actors through the fixture and advance the world frame by frame, so time windows can be probed
 * at exact frame counts. Time and the event recorder are shared by the steps of a test: the number
 * of frames run between two hits decides whether the second counts, and the recorder is cleared
 * where earlier events would blur the result.
 */
#include <gtest/gtest.h>

#include "game/actors/ValueBase.h"
#include "tests/actors/CombatFixture.h"

using namespace engine;
using namespace game;
using combattest::CombatTest;
using combattest::TestActor;
using combattest::TestEnemy;

namespace {

HitMessage Hit(float damage, Vector3 direction = {1, 0, 0}) {
    return {damage, direction, Group::Enemy};
}

// Counts the actor's events into `rec`.
void Listen(ActorBase& actor, testsupport::Recorder& rec) {
    actor.OnHitEvent.Add(actor, [&rec] { rec.Add("hit"); });
    actor.OnHpChangeEvent.Add(actor, [&rec] { rec.Add("hp"); });
}

// A second hit `frames` frames of 1/64 s (or 1/60 s) after an accepted one, against the post-hit window.
TEST_F(CombatTest, HitsAreAcceptedOnlyStrictlyAfterThePostHitWindow) {
    struct Case {
        float window;
        int frames;
        bool accepted;
        float frame = testsupport::kFrame;
    };
    constexpr float k60 = 1.0f / 60;
    // With frames of 1/64 s, 16 frames are exactly 0.25 s and still refused, while the 17th is
    // accepted. The 60 fps rows put the same limit on times that floating point cannot hold
    // exactly: 30 frames make 0.5 s only up to rounding, yet must be refused. The row with 0
    // frames shows that even a window of 0 refuses a second hit at the same moment.
    const Case cases[] = {
        {0, 0, false},         {0, 1, true},         {0.25f, 16, false},      {0.25f, 17, true},
        {0.5f, 32, false},     {0.5f, 33, true},     {0.5f, 30, false, k60},  {0.5f, 31, true, k60},
        {0.1f, 6, false, k60}, {0.1f, 7, true, k60}, {0.25f, 15, false, k60}, {0.25f, 16, true, k60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame == testsupport::kFrame ? "64 fps" : "60 fps");
        auto& actor =
            MakeActor("target", Group::Friendly, {}, [&](ActorValue& v) { v.behitInvincible = c.window; });
        Frames(7, c.frame);  // the hit comes at no round time
        ASSERT_TRUE(actor.TakeDamage(Hit(10)));
        Frames(c.frames, c.frame);
        // Attached after the first hit, so the recorder holds only what the second one causes.
        Listen(actor, rec);
        rec.Clear();
        const std::size_t numbers = Numbers().spawnCount();
        const double lastHit = actor.lastHitTime;
        EXPECT_EQ(actor.TakeDamage(Hit(5)), c.accepted) << c.window << " after " << c.frames;
        if (c.accepted) {
            // 100 - 10 - 5 = 85, both hits at full damage.
            EXPECT_EQ(actor.currentHealth, 85);
            EXPECT_EQ(actor.lastHitTime, Time::time());
            continue;
        }
        // A refused hit leaves no trace, so its window still counts from the accepted one.
        EXPECT_EQ(actor.currentHealth, 90);
        EXPECT_EQ(actor.lastHitTime, lastHit);
        EXPECT_EQ(Numbers().spawnCount(), numbers);
        EXPECT_TRUE(rec.Events().empty());
        // One frame more crosses the limit, as with 16 + 1 frames for 0.25 s. Had the refused hit
        // restarted the window, this hit would be refused too.
        Frame();
        EXPECT_TRUE(actor.TakeDamage(Hit(5))) << c.window;
    }
}

TEST_F(CombatTest, AnAcceptedHitCostsScaledDamageAndShowsTheDamageAsSent) {
    auto& actor =
        MakeActor("target", Group::Friendly, {2, 0, 3}, [](ActorValue& v) { v.behitDamageScale = 0.5f; });
    Listen(actor, rec);
    rec.Clear();
    EXPECT_TRUE(actor.TakeDamage(Hit(10, {1, 0, -2})));
    // Health loses 10 * 0.5 = 5, while the number shown below stays at the unscaled 10.
    EXPECT_EQ(actor.currentHealth, 95);
    ASSERT_EQ(Numbers().spawnCount(), 1u);
    EXPECT_EQ(Numbers().recentSpawns().back().number, 10);
    // The number appears 1 above the actor's position and 0.2 towards negative z.
    EXPECT_EQ(Numbers().recentSpawns().back().position, (Vector3{2, 1, 3 - 0.2f}));
    ASSERT_TRUE(actor.lastHitMessage);
    // The direction is kept as sent, without being normalized.
    EXPECT_EQ(actor.lastHitMessage->direction, (Vector3{1, 0, -2}));
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"hit", "hp"}));
    EXPECT_EQ(actor.deaths, 0);
}

TEST_F(CombatTest, InvincibleAndDeadActorsRefuseEveryHit) {
    auto& held = MakeActor("held", Group::Friendly, {});
    SceneObject& dash = scene().CreateObject("dash");
    SceneObject& cheat = scene().CreateObject("cheat");
    // Two holders at once, so that releasing one of them can be told apart from clearing the flag.
    held.invincible.Add(dash);
    held.invincible.Add(cheat);
    auto& dead = MakeActor("dead", Group::Friendly, {});
    // Die leaves the health at 100, so the refusal below must come from the death state and not
    // from empty health.
    dead.Die();
    for (TestActor* actor : {&held, &dead}) {
        Listen(*actor, rec);
        EXPECT_FALSE(actor->TakeDamage(Hit(10))) << actor->gameObject().name();
        EXPECT_EQ(actor->currentHealth, 100);
        // -999 is the value before any hit; keeping it means a refused hit opens no post-hit
        // window.
        EXPECT_EQ(actor->lastHitTime, -999);
        EXPECT_FALSE(actor->lastHitMessage);
    }
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_EQ(Numbers().spawnCount(), 0u);

    held.invincible.Remove(dash);
    EXPECT_FALSE(held.TakeDamage(Hit(10))) << "any holder keeps the flag";
    held.invincible.Remove(cheat);
    EXPECT_TRUE(held.TakeDamage(Hit(10))) << "the refused hits started no window";
}

TEST_F(CombatTest, AKillingHitDiesOnceWithoutAFlashAndLaterHitsAreRefused) {
    auto& actor = MakeActor("target", Group::Enemy, {}, [](ActorValue& v) { v.maxHealth = 10; });
    Listen(actor, rec);
    rec.Clear();
    EXPECT_TRUE(actor.TakeDamage(Hit(25)));
    // 10 - 25 = -15.
    EXPECT_EQ(actor.currentHealth, -15) << "not clamped";
    EXPECT_TRUE(actor.isDie);
    EXPECT_EQ(actor.deaths, 1);
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"hit", "hp"}));
    // A renderer passes when it shows no material or one without the flash property.
    for (const auto& r : actor.meshRenderers)
        EXPECT_FALSE(r->ShownMaterial() && r->ShownMaterial()->HasProperty("_BeHit"));
    // Hits that arrive while it dies (an enemy dissolves for a while) change nothing.
    Frames(40);
    EXPECT_FALSE(actor.TakeDamage(Hit(25)));
    EXPECT_EQ(actor.deaths, 1);
    EXPECT_EQ(actor.currentHealth, -15);
    EXPECT_EQ(Numbers().spawnCount(), 1u);
    EXPECT_EQ(rec.Events().size(), 2u);
}

// The flash tints every renderer, the hidden one too, in steps of 0.03 s of real time, so it runs
// through a hit-stop, which also refuses further hits.
TEST_F(CombatTest, TheHitFlashRunsOnRealTimeOverEveryRenderer) {
    auto& actor = MakeActor("target", Group::Friendly, {});
    ASSERT_EQ(actor.meshRenderers.size(), 2u);
    gm->SetfreezeFrame(1);
    ASSERT_TRUE(actor.TakeDamage(Hit(1)));
    std::vector<float> seen{BeHit(*actor.meshRenderers[0])};
    for (int i = 0; i < 8; ++i) {
        Frame();
        seen.push_back(BeHit(*actor.meshRenderers[0]));
        EXPECT_EQ(BeHit(*actor.meshRenderers[1]), seen.back());
    }
    // Samples lie 1/64 s apart. The tint is on at 0 and 0.016 s, off from 0.031 s (past 0.03), on
    // again from 0.0625 s (past 0.06) and off for good from 0.094 s (past 0.09).
    EXPECT_EQ(seen, (std::vector<float>{0.8f, 0.8f, 0, 0, 0.8f, 0.8f, 0, 0, 0}));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(actor.TakeDamage(Hit(1))) << "no scaled time has passed";

    // Deactivated mid-flash, the actor does not keep its models tinted.
    gm->SetfreezeFrame(0);
    // Scaled time has to move again before another hit can be accepted.
    Frame();
    ASSERT_TRUE(actor.TakeDamage(Hit(1)));
    actor.gameObject().SetActive(false);
    actor.gameObject().SetActive(true);
    // Eight frames are 0.125 s, longer than a whole flash, so a tint left over or resumed would
    // have had time to settle.
    Frames(8);
    for (const auto& r : actor.meshRenderers) EXPECT_EQ(BeHit(*r), 0);
}

TEST_F(CombatTest, AddHpStaysWithinZeroAndTheMaximumAndNeitherKillsNorRevives) {
    struct Case {
        float start, add, expected;
        bool dead;
    };
    // The sums are held within 0 and 100: 3 + 9999999 gives 100 and 3 - 10 gives 0 without a
    // death. The last row heals a dead actor to 30, and it stays dead.
    const Case cases[] = {
        {3, 9999999, 100, false}, {3, -10, 0, false}, {50, 20, 70, false}, {0, 30, 30, true}};
    for (const Case& c : cases) {
        auto& actor = MakeActor("target", Group::Friendly, {});
        if (c.dead) actor.Die();
        actor.currentHealth = c.start;
        rec.Clear();
        Listen(actor, rec);
        actor.AddHp(c.add);
        EXPECT_EQ(actor.currentHealth, c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(actor.isDie, c.dead);
        // The single death of the last row comes from the Die call above, not from AddHp.
        EXPECT_EQ(actor.deaths, c.dead ? 1 : 0);
        EXPECT_EQ(rec.Events(), (std::vector<std::string>{"hp"}));
    }
}

TEST_F(CombatTest, TheKnockBackWindowIsStrictlyShorterThanBeatBackTime) {
    auto& actor = MakeActor("target", Group::Friendly, {}, [](ActorValue& v) { v.beatBackTime = 0.125f; });
    EXPECT_FALSE(actor.IsBeatBacking()) << "before any hit";
    ASSERT_TRUE(actor.TakeDamage(Hit(1)));
    for (int frame = 0; frame <= 8; ++frame) {
        // 0.125 s is 8 frames of 1/64 s: frames 0 to 7 lie inside the window, and frame 8, exactly
        // at the limit, is already outside.
        EXPECT_EQ(actor.IsBeatBacking(), frame < 8) << frame;
        Frame();
    }
    Frame();
    ASSERT_TRUE(actor.TakeDamage(Hit(1)));
    actor.disableBeatBack.Add(gm->Token());
    EXPECT_FALSE(actor.IsBeatBacking());
    actor.disableBeatBack.Remove(gm->Token());
    // No frame has passed since the hit, so the holder only masked the knock-back and did not end
    // it.
    EXPECT_TRUE(actor.IsBeatBacking());
}

TEST_F(CombatTest, FacingMirrorsTheShownModelAndAModelSwitchedInTakesIt) {
    auto& actor = MakeActor("target", Group::Enemy, {});
    // A factor of -2 shows that the configured scale is applied, which a plain mirroring by -1
    // would not.
    actor.actorController->backDirScale = {-2, 1, 1};
    Transform& model = actor.actorRenderer->transform();
    actor.actorController->SetFaceDir(false);
    EXPECT_EQ(model.localScale(), (Vector3{-2, 1, 1}));
    model.gameObject().SetActive(false);
    // Reset while the model is inactive, so only the re-enabling can bring the left-facing scale
    // back.
    model.SetLocalScale(Vector3::One());
    model.gameObject().SetActive(true);
    EXPECT_EQ(model.localScale(), (Vector3{-2, 1, 1})) << "re-enabled while facing left";
    actor.actorController->SetFaceDir(true);
    EXPECT_EQ(model.localScale(), Vector3::One());
    EXPECT_TRUE(actor.actorController->faceDirIsRight);
    EXPECT_EQ(actor.actorController->Actor(), &actor);
}

// The model's clip event asks for the warning mark: an enemy shows it, any other actor ignores it.
TEST_F(CombatTest, TheWarningEventOfAModelReachesOnlyEnemies) {
    auto controller = std::make_shared<AnimatorController>();
    controller->animationClips = {{"Attack", 0.25f, false, {{0.5f, "TriggerWarning"}}}};
    auto& enemy = MakeActor<TestEnemy>("enemy", Group::Enemy, {});
    auto& other = MakeActor("friend", Group::Friendly, {});
    // Both actors play the same controller, so a different outcome can only come from the kind of
    // actor. The casts give the list one common pointer type.
    for (ActorBase* actor : {static_cast<ActorBase*>(&enemy), static_cast<ActorBase*>(&other)}) {
        auto& anim = actor->actorRenderer->gameObject().AddComponent<Animator>();
        anim.runtimeAnimatorController = controller;
        // The animator is added after the actor was made, so the renderer is given it by hand.
        actor->actorRenderer->anim = &anim;
    }
    Frames(16);
    EXPECT_EQ(enemy.warnings, 1);
}

}  // namespace
