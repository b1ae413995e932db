/*
 * Checks a shot from muzzle to end. A gun fires one bullet per muzzle, each with its own copy of
 * the shooter's values, and the bullet's attack area swings as it flies. Its range, a collider on
 * a blocking layer or, unless it may pass, its first hit ends it; it then goes back to its pool
 * with its flying effect and leaves an end effect if it has one. The tests call Shooter first, as
 * it sets the shooter and runs the frame in which the gun finds it, and then look up the bullets
 * by name.
 */
#include <gtest/gtest.h>

#include <deque>
#include <typeindex>

#include "tests/actors/CombatFixture.h"

using namespace engine;
using namespace game;
using combattest::CombatTest;
using combattest::TestActor;

namespace {

class BulletTest : public CombatTest {
protected:
    // An Enemy shooter at the origin whose gun has one muzzle per position; its values are the
    // defaults (speed 5, size 1, range 20) unless `configure` changes them.
    GunBehavior& Shooter(const std::vector<Vector3>& muzzles = {{0, 0, 1}},
                         const std::function<void(ActorValue&)>& configure = {}) {
        // Replaces the pointer but leaves an earlier shooter in the scene, so a test that calls
        // this in a loop has to destroy the old one itself.
        shooter = &MakeActor("shooter", Group::Enemy, {}, [&](ActorValue& v) {
            v.damage = 7;
            // Runs after the damage is set, so a test can override that as well.
            if (configure) configure(v);
        });
        GunBehavior& gun = MakeGun(*shooter, muzzles);
        Frame();  // the gun finds its shooter
        return gun;
    }
    // The objects named `name` that are out of their pool.
    std::vector<SceneObject*> Out(const std::string& name) {
        std::vector<SceneObject*> out;
        // Pooled objects are still found by name, so they have to be filtered out.
        for (SceneObject* o : Named(name))
            if (!Pooled(*o)) out.push_back(o);
        return out;
    }
    std::vector<BulletBehavior*> Bullets() {
        std::vector<BulletBehavior*> out;
        for (SceneObject* o : Out("Bullet")) out.push_back(o->GetComponent<BulletBehavior>());
        return out;
    }
    std::size_t PooledBullets() {
        return Pools().poolDicForComponent[std::type_index(typeid(BulletBehavior))].size();
    }
    // Counts the accepted hits of `actor`.
    int& CountHits(ActorBase& actor) {
        // The listener and the caller keep references to this counter. A deque leaves them valid
        // when more are added at its end; a vector could move its elements.
        int& n = hits.emplace_back(0);
        actor.OnHitEvent.Add(actor, [&n] { ++n; });
        return n;
    }

    TestActor* shooter = nullptr;
    std::deque<int> hits;
};

TEST_F(BulletTest, EachMuzzleFiresABulletWithItsOwnCopyOfTheShootersValues) {
    GunBehavior& gun = Shooter({{-1, 0, 1}, {0, 0, 1}, {1, 0, 1}}, [](ActorValue& v) { v.bulletSize = 2; });
    Transform& turned = gun.gunPoints[2]->transform();
    // Turned by 90 degrees about y, this muzzle faces along x, so its bullet shows whose direction
    // is taken.
    turned.SetLocalEulerAngles({0, 90, 0});
    gun.Shoot();
    const auto bullets = Bullets();
    ASSERT_EQ(bullets.size(), 3u);
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        const BulletBehavior& b = *bullets[i];
        const Transform& muzzle = gun.gunPoints[i]->transform();
        EXPECT_EQ(b.transform().position(), muzzle.position());
        EXPECT_EQ(b.transform().rotation(), muzzle.rotation());
        EXPECT_EQ(b.transform().localScale(), (Vector3{2, 2, 2}));
        EXPECT_EQ(b.bulletValue.damage, 7);
        EXPECT_EQ(b.bulletValue.group, Group::Enemy);
        EXPECT_EQ(b.bulletValue.speed, 5);
        EXPECT_EQ(b.bulletValue.lifeDistance, 20);
        EXPECT_TRUE(b.attackObject->updateAttack);
        EXPECT_EQ(b.attackObject->damage, 7);
        EXPECT_EQ(b.attackObject->group, Group::Enemy);
        ASSERT_TRUE(b.efx);
        EXPECT_EQ(b.efx->name(), "Trail");
        EXPECT_EQ(b.efx->transform().Parent(), &b.transform());
        EXPECT_EQ(gun.gunPoints[i]->shootEfx->playCount(), 1);
    }

    // Comes after the shot: the three bullets must keep 7, and only the next shot carries 50.
    shooter->actorValue->ChangeValueTemporary("damage", 50.0f, ValueChangeType::set, *gm, true);
    for (const BulletBehavior* b : bullets) {
        EXPECT_EQ(b->bulletValue.damage, 7) << "bullets in flight keep their values";
        EXPECT_EQ(b->attackObject->damage, 7);
    }
    Frame();
    // One frame at speed 5 is 5/64 = 0.078 units.
    EXPECT_EQ(bullets[1]->transform().position(), (Vector3{0, 0, 1 + 5.0f / 64}));
    EXPECT_NEAR(bullets[2]->transform().position().x, 1 + 5.0f / 64, 1e-5f) << "along its muzzle's forward";
    gun.Shoot();
    EXPECT_EQ(Bullets().back()->bulletValue.damage, 50);
}

TEST_F(BulletTest, ShootingTowardADirectionTurnsTheGunInTheHorizontalPlaneOnly) {
    GunBehavior& gun = Shooter();
    gun.Shoot({3, 5, 4});
    const Vector3 f = gun.transform().forward();
    // Without its height (3, 5, 4) is (3, 0, 4), of length 5, which gives (0.6, 0, 0.8).
    EXPECT_NEAR(f.x, 0.6f, 1e-5f);
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_NEAR(f.z, 0.8f, 1e-5f);
    const Quaternion before = gun.transform().rotation();
    gun.Shoot({0, 5, 0});
    EXPECT_EQ(gun.transform().rotation(), before) << "no horizontal part: the rotation stays";
    // The shot without a horizontal direction is still fired, with the gun as it was turned
    // before.
    EXPECT_EQ(Bullets().size(), 2u);
}

// At 5 units per second in frames of 1/64 s a bullet has flown exactly 20 units after 256 frames and
// ends in the next one. Its effects go back to their pools: the flying one at once, the end one 2 s
// later. Templates a gun lacks are skipped.
TEST_F(BulletTest, ABulletEndsInTheFrameItsDistanceFirstExceedsItsRange) {
    struct Case {
        const char* name;
        bool trail, burst;
    };
    for (const Case& c : {Case{"both effects", true, true}, Case{"no end effect", true, false},
                          Case{"no flying effect", false, true}}) {
        SCOPED_TRACE(c.name);
        // Null in the first case; later the old shooter goes before a new one takes its place.
        if (shooter) scene().Destroy(shooter->gameObject());
        GunBehavior& gun = Shooter();
        if (!c.trail) gun.bulletValue.efx = nullptr;
        if (!c.burst) gun.bulletValue.endEfx = nullptr;
        gun.Shoot();
        // Counted once the bullet is out, so its return adds exactly one, whether it was new or
        // reused.
        const std::size_t pooled = PooledBullets();
        ASSERT_EQ(Bullets().size(), 1u);
        BulletBehavior* bullet = Bullets()[0];
        // Kept now because the bullet lets go of its effect when it ends. Both objects are pooled
        // and not destroyed, so the pointers can still be read afterwards.
        SceneObject* flying = bullet->efx.Get();
        EXPECT_EQ(flying != nullptr, c.trail);
        Frames(256);
        // 256 times 5/64 is exactly 20, which equals the range but does not exceed it.
        EXPECT_EQ(bullet->distance, 20);
        EXPECT_FALSE(bullet->isEnd);
        Frame();
        EXPECT_TRUE(bullet->isEnd);
        EXPECT_TRUE(Pooled(*bullet));
        EXPECT_EQ(PooledBullets(), pooled + 1);
        EXPECT_FALSE(bullet->attackObject->updateAttack);
        EXPECT_FALSE(bullet->efx);
        if (flying) {
            EXPECT_TRUE(Pooled(*flying));
        }
        const auto ends = Out("Burst");
        ASSERT_EQ(ends.size(), c.burst ? 1u : 0u);
        if (c.burst) {
            // The last step is not cut back to the range: the end effect stands where frame 257
            // took the bullet, 20.08 units from the muzzle at z 1.
            EXPECT_EQ(ends[0]->transform().position(), (Vector3{0, 0, 1 + 257 * 5.0f / 64}));
            EXPECT_FALSE(Pooled(*ends[0]));
            Frames(127);
            EXPECT_FALSE(Pooled(*ends[0]));
            Frame();
            EXPECT_TRUE(Pooled(*ends[0]));
        }

        // The pooled bullet serves the next shot, reset.
        gun.Shoot();
        ASSERT_EQ(Bullets().size(), 1u);
        EXPECT_EQ(Bullets()[0], bullet);
        EXPECT_EQ(bullet->distance, 0);
        EXPECT_FALSE(bullet->isEnd);
        EXPECT_TRUE(bullet->attackObject->updateAttack);
        // Ended by hand, so the next case starts with no bullet out; the 130 frames then cover the
        // 2 s that the end effect needs to return.
        bullet->OnEnd();
        Frames(130);
    }
    EXPECT_FALSE(log.Contains(LogLevel::Error, "空prefab"));
}

TEST_F(BulletTest, ABulletEndsAtAColliderOnItsBlockingLayers) {
    GunBehavior& gun = Shooter();
    MakeWall({0, 0, 2}, 5);  // not a blocking layer
    MakeWall({0, 0, 3});
    gun.Shoot();
    BulletBehavior* bullet = Bullets()[0];
    // 40 frames would take the bullet 3.125 units, from z 1 to 4.125 and so past both walls.
    Frames(40);
    ASSERT_TRUE(bullet->isEnd);
    EXPECT_TRUE(Pooled(*bullet));
    ASSERT_EQ(Out("Burst").size(), 1u);
    const float z = Out("Burst")[0]->transform().position().z;
    // An end beyond 2.8 shows that the wall at 2 did not stop it, and one below 3 that the second
    // wall did.
    EXPECT_GT(z, 2.8f);
    EXPECT_LT(z, 3.0f);
}

// Actors at 3 and 5 units ahead. A bullet that does not pass ends on its first hit; one that passes
// hits each actor once per post-hit window for as long as it overlaps it, and ends by its range.
TEST_F(BulletTest, ABulletEndsOnItsFirstHitUnlessItPassesThrough) {
    struct Case {
        bool canPass;
        float window;
        int first, second;  // hits
    };
    // A window of 100 s outlasts the flight, so an actor is hit once at most. With a window of 0
    // it is hit in every frame of overlap: nine steps of 0.078 units, about 0.7 in all.
    for (const Case& c : {Case{false, 100, 1, 0}, Case{true, 100, 1, 1}, Case{true, 0, 9, 9}}) {
        SCOPED_TRACE(testing::Message() << "canPass " << c.canPass << ", window " << c.window);
        auto& a =
            MakeActor("a", Group::Friendly, {0, 0, 3}, [&](ActorValue& v) { v.behitInvincible = c.window; });
        auto& b =
            MakeActor("b", Group::Friendly, {0, 0, 5}, [&](ActorValue& v) { v.behitInvincible = c.window; });
        int& hitsA = CountHits(a);
        int& hitsB = CountHits(b);
        GunBehavior& gun = Shooter();
        // Set before the shot, because the bullet flies with the copy made then.
        gun.bulletValue.canPass = c.canPass;
        gun.Shoot();
        BulletBehavior* bullet = Bullets()[0];
        // More than the 257 frames that the range allows, so a passing bullet has ended too.
        Frames(300);
        EXPECT_TRUE(bullet->isEnd);
        EXPECT_EQ(hitsA, c.first);
        EXPECT_EQ(hitsB, c.second);
        const float z = bullet->transform().position().z;  // a pooled object stays where it was
        if (c.canPass) {
            EXPECT_EQ(z, 1 + 257 * 5.0f / 64) << "by its range";
        } else {
            EXPECT_LT(z, 3) << "at the first actor";
        }
        // Removes both targets and the shooter, so the next case's bullet meets only its own.
        for (ActorBase* o :
             {static_cast<ActorBase*>(&a), static_cast<ActorBase*>(&b), static_cast<ActorBase*>(shooter)})
            scene().Destroy(o->gameObject());
        Frames(130);  // the end effect goes back to its pool
    }
}

TEST_F(BulletTest, ABulletThatMeetsAWallAndAnActorTogetherEndsOnce) {
    GunBehavior& gun = Shooter();
    MakeWall({0, 0, 3});
    auto& target = MakeActor("target", Group::Friendly, {0, 0, 3});
    gun.Shoot();
    BulletBehavior* bullet = Bullets()[0];
    Frames(40);
    ASSERT_TRUE(bullet->isEnd);
    // The bullet's damage of 7 was dealt once, although a wall stands at the same place.
    EXPECT_EQ(target.currentHealth, 93) << "its area reaches the actor first";
    EXPECT_EQ(Out("Burst").size(), 1u);
    EXPECT_EQ(PooledBullets(), 1u);
    // Ending again must change nothing: a second return would put one bullet into the pool twice,
    // and two shots could then share it.
    bullet->OnEnd();
    EXPECT_EQ(Out("Burst").size(), 1u);
    EXPECT_EQ(PooledBullets(), 1u);
}

}  // namespace
