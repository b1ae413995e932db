/*
 * Checks attack areas: which shape a swing tests, whom it hits, when the test comes, and what is
 * played and reported. Attack starts a swing, which tests before it returns if attackDelay is 0
 * and otherwise after that much scaled time; updateAttack makes the area swing every frame
 * instead. The tests read the result mostly from the targets' health, which starts at 100. Time
 * moves in frames of 1/64 s, so a delay of 0.25 s is 16 frames. The success counter starts at 0
 * for each test, as the test library builds a new fixture, but adds up within one.
 */
#include <gtest/gtest.h>

#include "tests/actors/CombatFixture.h"

using namespace engine;
using namespace game;
using combattest::CombatTest;
using combattest::kHitLayer;
using combattest::TestActor;

namespace {

class AttackTest : public CombatTest {
protected:
    // An area of nobody's at `position` that deals `damage` for the Enemy group.
    AttackObject& EnemyArea(Vector3 position, float radius, float damage = 1) {
        // Made without an owner, so the group and damage set here are not replaced by an owner's
        // values.
        AttackObject& area = MakeArea(position, radius);
        area.group = Group::Enemy;
        area.damage = damage;
        return area;
    }
    ParticleSystem& StartEffect(AttackObject& area) {
        SceneObject& o = scene().CreateObject("Effect", &area.transform());
        // Inactive while it is put together, so playOnAwake is already off when the object comes
        // alive and the play count starts from 0.
        o.SetActive(false);
        auto& effect = o.AddComponent<ParticleSystem>();
        effect.playOnAwake = false;
        o.SetActive(true);
        area.attackEffect = &effect;
        return effect;
    }
    int successes = 0;
    void CountSuccesses(AttackObject& area) {
        area.OnAttackSuccessEvent.Add(area, [this] { ++successes; });
    }
};

// Which shape a swing tests, where and how large. Actors have a sphere of radius 0.1.
TEST_F(AttackTest, TheSwingTestsTheBoxOrElseTheSphereSizedByTheAreasXScale) {
    using Setup = std::function<void(AttackObject&)>;
    const auto box = [](Vector3 size, Vector3 center = {}) {
        // Copies size and center, because the returned setup runs long after this call has ended.
        return [=](AttackObject& area) {
            auto& b = area.gameObject().AddComponent<BoxCollider>();
            b.size = size;
            b.center = center;
            area.attackRange = &b;
        };
    };
    const auto scaled = [](Vector3 scale, Setup then) {
        return [=](AttackObject& area) {
            area.transform().SetLocalScale(scale);
            then(area);
        };
    };
    const Setup sphereOnly = [](AttackObject&) {};
    // The box sits on a child scaled by 3 while the area keeps scale 1, which separates the
    // collider's own scale from the area's.
    const Setup childBox = [](AttackObject& area) {
        SceneObject& child = area.scene().CreateObject("Shape", &area.transform());
        child.transform().SetLocalScale({3, 3, 3});
        auto& b = child.AddComponent<BoxCollider>();
        area.attackRange = &b;
    };
    // Turned by 90 degrees about y, the 3 long side lies along x: it reaches 1.5 there but only
    // 0.1 along z.
    const Setup turnedBox = [box](AttackObject& area) {
        area.transform().SetLocalEulerAngles({0, 90, 0});
        box({0.2f, 0.2f, 3})(area);
    };
    struct Case {
        const char* name;
        Setup setup;
        Vector3 target;
        bool hit;
    };
    // Reach is the shape plus the actor's 0.1: the sphere of 0.5 hits at 0.55 and misses at 0.65.
    // The target at (0.55, 0.55, 0.55) is 0.087 from the box's corner but 0.95 from the centre, so
    // only the box can hit it. Doubled by x scale 2, either shape reaches 1.1 along z and hits at
    // 1; with y scale 2 the box still ends at 0.5, so the target at y 1 is missed.
    const Case cases[] = {
        {"the sphere", sphereOnly, {0, 0, 0.55f}, true},
        {"beyond the sphere", sphereOnly, {0, 0, 0.65f}, false},
        {"a box wins over the sphere", box({1, 1, 1}), {0, 0, 0.65f}, false},
        {"inside the box", box({1, 1, 1}), {0.55f, 0.55f, 0.55f}, true},
        {"the box's centre offset is not used", box({1, 1, 1}, {0, 0, 3}), {0, 0, 3}, false},
        {"around the box's transform", box({1, 1, 1}, {0, 0, 3}), {0, 0, 0}, true},
        {"x scale 2 doubles the box on every axis", scaled({2, 1, 1}, box({1, 1, 1})), {0, 0, 1}, true},
        {"y scale 2 leaves the box as it is", scaled({1, 2, 1}, box({1, 1, 1})), {0, 1, 0}, false},
        {"x scale 2 doubles the sphere", scaled({2, 1, 1}, sphereOnly), {0, 0, 1}, true},
        {"a mirrored area is as large", scaled({-2, 1, 1}, sphereOnly), {0, 0, 1}, true},
        {"the collider's own scale is not used", childBox, {0, 0, 0.65f}, false},
        {"the box turns with its transform", turnedBox, {1.5f, 0, 0}, true},
        {"the turned box is narrow along z", turnedBox, {0, 0, 1.5f}, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        // Areas and actors of earlier cases stay in the scene, so each case is set 100 units
        // further on, out of reach of the others.
        x += 100;
        AttackObject& area = EnemyArea({x, 0, 0}, 0.5f);
        c.setup(area);
        auto& target = MakeActor("target", Group::Friendly, Vector3{x, 0, 0} + c.target);
        area.Attack();
        EXPECT_EQ(target.currentHealth < 100, c.hit) << c.name;
    }
}

TEST_F(AttackTest, ASwingHitsEveryOtherGroupOncePerActorAndReportsOnce) {
    auto spark = Prototype::Make("Spark", [](SceneObject& o) { o.AddComponent<ParticleSystem>(); });
    AttackObject& area = EnemyArea({}, 3, 4);
    area.attackDamageMulti = 2.5f;
    area.attackHitEffect = spark->Root().GetComponent<ParticleSystem>();
    CountSuccesses(area);
    auto& a = MakeActor("a", Group::Friendly, {2, 0.5f, 0});
    // Two colliders of one actor lie in the area, yet it must lose health only once.
    a.gameObject().AddComponent<SphereCollider>().radius = 0.2f;  // a second collider of its own
    SceneObject& shield = scene().CreateObject("Shield", &a.transform());
    shield.SetLayer(kHitLayer);
    shield.AddComponent<SphereCollider>();  // no actor on its own object: skipped
    auto& b = MakeActor("b", Group::Neutral, {0, 0, 1});
    auto& c = MakeActor("c", Group::Enemy, {-1, 0, 0});
    auto& d = MakeActor("d", Group::Friendly, {0, 0, -1});

    area.Attack();
    // The damage is 4 times the multiplier 2.5, so 100 becomes 90; a double hit would show as 80.
    for (TestActor* hit : {&a, &b, &d}) EXPECT_EQ(hit->currentHealth, 90) << hit->gameObject().name();
    EXPECT_EQ(c.currentHealth, 100) << "its own group";
    ASSERT_TRUE(a.lastHitMessage);
    // The offset from the area to the actor, (2, 0.5, 0), with its height dropped.
    EXPECT_EQ(a.lastHitMessage->direction, (Vector3{2, 0, 0})) << "flat, not normalised";
    EXPECT_EQ(a.lastHitMessage->faction, Group::Enemy);
    EXPECT_EQ(Numbers().spawnCount(), 3u);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(area.hitAudio.IsPlaying());
    auto sparks = Named("Spark(Clone)");
    ASSERT_EQ(sparks.size(), 3u);
    // A spark stands 2 above its actor and 0.5 towards negative z: (2, 0.5, 0) gives (2, 2.5,
    // -0.5).
    EXPECT_EQ(sparks[0]->transform().position(), (Vector3{2, 2.5f, -0.5f}));
    EXPECT_EQ(sparks[2]->transform().position(), (Vector3{0, 2, -1.5f}));
    for (SceneObject* s : sparks) EXPECT_TRUE(s->GetComponent<ParticleSystem>()->isPlaying());

    // In the same frame every actor refuses: nothing is shown, sounded or reported.
    area.hitAudio.Stop();
    area.Attack();
    EXPECT_EQ(Named("Spark(Clone)").size(), 3u);
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(area.hitAudio.IsPlaying());
    EXPECT_EQ(Numbers().spawnCount(), 3u);

    // 127 frames are 1.98 s; the 128th completes the 2 s.
    Frames(127);
    EXPECT_EQ(Named("Spark(Clone)").size(), 3u);
    Frame();
    EXPECT_TRUE(Named("Spark(Clone)").empty()) << "gone after 2 s of scaled time";
}

TEST_F(AttackTest, IsAttackingForTheAttackTimeTimesTheScale) {
    // Reports are read at frames 0, 1, 2 and on. 26 of them mean that the swing still runs at
    // 25/64 = 0.391 s and is over at 26/64 = 0.406 s; at scale 0.5 it still runs at 0.188 s and is
    // over at 0.203 s.
    const std::pair<float, int> cases[] = {{1, 26}, {0.5f, 13}};  // scale, frames that report it
    for (const auto& [scale, frames] : cases) {
        AttackObject& area = EnemyArea({}, 0.5f);
        area.Attack();
        int attacking = 0;
        // Asks before moving on, so the swing's own frame counts too.
        for (int i = 0; i < 40; ++i, Frame()) attacking += area.IsAttacking(scale);
        EXPECT_EQ(attacking, frames) << scale;
    }
}

TEST_F(AttackTest, ARequestedSwingWaitsItsDelayOnScaledTimeWithTheDamageItStartedWith) {
    auto& owner = MakeActor("owner", Group::Friendly, {}, [](ActorValue& v) { v.damage = 10; });
    AttackObject& area = MakeArea({}, 1, &owner);
    ParticleSystem& effect = StartEffect(area);
    auto& target = MakeActor("target", Group::Enemy, {0, 0, 0.5f});
    Frame();  // the area takes its owner's damage and group
    EXPECT_EQ(area.group, Group::Friendly);

    area.Attack();
    EXPECT_EQ(target.currentHealth, 90) << "a swing without a delay has tested before Attack returns";
    EXPECT_EQ(effect.playCount(), 1);
    EXPECT_TRUE(area.attackAudio.IsPlaying());

    // A new frame, since the target refuses a second hit in the one that hit it.
    Frame();
    area.attackDelay = 0.25f;
    area.Attack();
    // Changed after the swing has started: the area shows 30 at once, but the pending swing keeps
    // the 10 it began with.
    owner.actorValue->ChangeValueTemporary("damage", 30.0f, ValueChangeType::set, *gm, true);
    EXPECT_EQ(area.damage, 30) << "the area follows its owner's refreshes";
    // One frame short of the delay. The ten paused frames add nothing, so the single frame after
    // them is the 16th and the swing lands.
    Frames(15);
    EXPECT_EQ(target.currentHealth, 90);
    gm->ChangeGameState(GameState::Pause);
    Frames(10);
    EXPECT_EQ(target.currentHealth, 90) << "paused: no scaled time passes";
    gm->ChangeGameState(GameState::Gaming);
    Frame();
    EXPECT_EQ(target.currentHealth, 80) << "the damage at the swing's start";

    Frame();
    area.attackDelay = 0;
    area.Attack();
    // With no delay the swing starts and tests now, so it costs the new 30: 80 becomes 50.
    EXPECT_EQ(target.currentHealth, 50);
}

TEST_F(AttackTest, ASwingWhoseAreaGoesAwayDuringItsDelayNeitherTestsNorSounds) {
    for (const bool destroy : {false, true}) {
        AttackObject& area = EnemyArea({}, 1, 5);
        area.attackDelay = 0.25f;
        CountSuccesses(area);
        auto& target = MakeActor("target", Group::Friendly, {});
        area.Attack();
        Frames(5);
        if (destroy) {
            scene().Destroy(area.gameObject());
        } else {
            // Off and on within one frame: being active again must not bring the pending swing
            // back.
            area.gameObject().SetActive(false);
            area.gameObject().SetActive(true);
        }
        // Well past the 16 frames of the delay, so a swing that survived would have landed.
        Frames(30);
        EXPECT_EQ(target.currentHealth, 100) << destroy;
        EXPECT_EQ(successes, 0);
        // A destroyed area can no longer be asked, so its sound is checked only in the other case.
        if (!destroy) {
            EXPECT_FALSE(area.hitAudio.IsPlaying());
        }
        // Removes the target, so the next case's area at the same place finds only its own.
        scene().Destroy(target.gameObject());
        Frame();
    }
}

// A continuous area swings at once each frame, whatever its delay, and an actor accepts again as soon
// as its window has passed.
TEST_F(AttackTest, AContinuousAreaSwingsEveryFrame) {
    AttackObject& area = EnemyArea({}, 1);
    area.attackDelay = 0.5f;
    ParticleSystem& effect = StartEffect(area);
    auto& plain = MakeActor("plain", Group::Friendly, {0, 0, 0.5f});
    auto& guarded = MakeActor("guarded", Group::Friendly, {0, 0, -0.5f},
                              [](ActorValue& v) { v.behitInvincible = 0.25f; });
    area.updateAttack = true;
    EXPECT_EQ(effect.playCount(), 0) << "switching it on plays nothing";
    std::vector<int> guardedHits;
    for (int frame = 1; frame <= 35; ++frame) {
        const float before = guarded.currentHealth;
        Frame();
        if (guarded.currentHealth < before) guardedHits.push_back(frame);
    }
    // An area deals 1 by default here, so 35 hits leave 65.
    EXPECT_EQ(plain.currentHealth, 65) << "hit in each of 35 frames";
    // A window of 0.25 s must be exceeded, which takes 17 frames: hits at 1, 18 and 35.
    EXPECT_EQ(guardedHits, (std::vector<int>{1, 18, 35}));

    area.updateAttack = false;
    Frames(20);
    EXPECT_EQ(plain.currentHealth, 65);

    // Activation plays the effect only if updateAttack is already on, so this first round leaves
    // the count at 0 and the second makes it 1.
    area.gameObject().SetActive(false);
    area.gameObject().SetActive(true);
    EXPECT_EQ(effect.playCount(), 0);
    area.updateAttack = true;
    area.gameObject().SetActive(false);
    area.gameObject().SetActive(true);
    EXPECT_EQ(effect.playCount(), 1) << "activated while continuous";
    EXPECT_TRUE(area.attackAudio.IsPlaying());
}

}  // namespace
