#include <gtest/gtest.h>

#include "game/core/PoolManager.h"
#include "tests/core/CoreFixture.h"

using namespace engine;
using namespace game;

namespace {

struct Shot : Component {
    // Set by each template, so a test can tell which one a clone was made from.
    int kind = 0;
};
struct Coin : Component {};
// Notes where its object is when it wakes and when it is enabled.
struct PlaceProbe : Component {
    // Start values that no test asks for, so a hook that has not run shows up as a wrong position.
    Vector3 awakePosition{-1, -1, -1};
    Quaternion awakeRotation{};
    Transform* awakeParent = nullptr;
    Vector3 enablePosition{-1, -1, -1};

protected:
    // Records the placement at wake time, which is the first moment a component could act on it.
    void Awake() override {
        awakePosition = transform().position();
        awakeRotation = transform().rotation();
        awakeParent = transform().Parent();
    }
    void OnEnable() override { enablePosition = transform().position(); }
};

class PoolTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        game::RunStartup(*gm, {game::StartupStep::ObjectPools});
        holder = &scene().CreateObject("Holder");
    }
    PoolManager& pools() { return *gm->poolManager; }
    std::shared_ptr<Prototype> effect =
        Prototype::Make("HitEffect", [](SceneObject& o) { o.AddComponent<Shot>(); });
    std::shared_ptr<Prototype> bulletA =
        Prototype::Make("BulletA", [](SceneObject& o) { o.AddComponent<Shot>().kind = 1; });
    std::shared_ptr<Prototype> bulletB =
        Prototype::Make("BulletB", [](SceneObject& o) { o.AddComponent<Shot>().kind = 2; });
    SceneObject* holder = nullptr;
};

TEST_F(PoolTest, TheContainerIsAnInactiveChildOfTheManager) {
    ASSERT_TRUE(pools().poolContainerObject);
    EXPECT_EQ(pools().poolContainerObject->name(), "PoolContainer");
    // Being inactive is what hides the pooled objects: they need no change to their own flag.
    EXPECT_FALSE(pools().poolContainerObject->activeSelf());
    EXPECT_EQ(pools().poolContainer()->Parent(), &gm->transform());
}

TEST_F(PoolTest, PoolsHideObjectsWithoutTouchingTheirActiveFlag) {
    const SceneObject* prefab = &effect->Root();
    SceneObject* a = pools().Get(prefab, &holder->transform(), {1, 2, 3});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "HitEffect") << "no suffix";
    EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(a->transform().Parent(), &holder->transform());
    EXPECT_EQ(pools().poolDic.count(prefab), 1u);

    SceneObject* hidden = pools().Get(prefab, nullptr, {});
    // Turned off by the user, not by the pool. The flag must survive the return and the next Get.
    hidden->SetActive(false);
    pools().Recycle(prefab, a);
    // Returning a twice must not store it twice, or two later callers would be given the same
    // object.
    pools().Recycle(prefab, a);
    pools().Recycle(prefab, hidden);
    EXPECT_EQ(pools().poolDic[prefab].size(), 2u) << "a second return is ignored";
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(a->activeInHierarchy());

    // hidden was returned last, so it comes out before a.
    EXPECT_EQ(pools().Get(prefab, nullptr, {}), hidden) << "last in, first out";
    EXPECT_FALSE(hidden->activeSelf()) << "an object's own flag is its own";
    EXPECT_EQ(pools().Get(prefab, &holder->transform(), {5, 0, 0}), a);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().position(), (Vector3{5, 0, 0}));
}

TEST_F(PoolTest, ACloneWakesWhereItWasAskedFor) {
    auto spark = Prototype::Make("Spark", [](SceneObject& o) {
        // The template has its own position and turn, so the checks below show that the request
        // replaces both before Awake runs.
        o.transform().SetPosition({9, 9, 9});
        o.transform().SetEulerAngles({0, 90, 0});
        o.AddComponent<PlaceProbe>();
    });
    holder->transform().SetPosition({1, 0, 0});
    SceneObject* fresh = pools().Get(&spark->Root(), &holder->transform(), {4, 5, 6});
    ASSERT_NE(fresh, nullptr);
    const PlaceProbe& seen = *fresh->GetComponent<PlaceProbe>();
    EXPECT_EQ(seen.awakePosition, (Vector3{4, 5, 6}));
    EXPECT_EQ(seen.awakeParent, &holder->transform());
    EXPECT_EQ(seen.awakeRotation, Quaternion::Identity());
    // The position asked for is in world space. Under a parent at x = 1 the local x is 4 - 1 = 3.
    EXPECT_EQ(fresh->transform().localPosition(), (Vector3{3, 5, 6}));

    pools().Recycle(&spark->Root(), fresh);
    EXPECT_EQ(pools().Get(&spark->Root(), nullptr, {7, 0, 0}), fresh);
    EXPECT_EQ(seen.enablePosition, (Vector3{7, 0, 0})) << "a pooled one is placed before it shows again";
}

TEST_F(PoolTest, DestroyedEntriesAreSkippedWithAnErrorEach) {
    const SceneObject* prefab = &effect->Root();
    SceneObject* a = pools().Get(prefab, nullptr, {});
    SceneObject* b = pools().Get(prefab, nullptr, {});
    pools().Recycle(prefab, a);
    pools().Recycle(prefab, b);
    // Both objects are destroyed while their entries are still on the stack. The next Get has to
    // pass over the two, logging each, and then make a new clone.
    scene().Destroy(*a);
    scene().Destroy(*b);
    SceneObject* c = pools().Get(prefab, &holder->transform(), {0, 7, 0});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->transform().position(), (Vector3{0, 7, 0}));
    EXPECT_EQ(log.Count(LogLevel::Error, "出现bug!!!为啥存进来一个空的东西?HitEffect"), 2u);
}

TEST_F(PoolTest, FaultsAreLoggedAndChangeNothing) {
    const SceneObject* prefab = &effect->Root();
    EXPECT_EQ(pools().Get(nullptr, nullptr, {}), nullptr);
    pools().Recycle(prefab, nullptr);
    pools().Recycle(nullptr, holder);
    pools().Recycle(prefab, nullptr, 1);
    // One message per call above, in the same order; the last comes from the delayed form, which
    // reports at once.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"空prefab", "存入nullHitEffect (SceneObject)", "存入null prefab",
                                        "存入nullHitEffect (SceneObject)"}));
    EXPECT_TRUE(holder->transform().Parent() == nullptr);

    SceneObject& stray = scene().CreateObject("Stray");
    // No clone of this template was made before, so the return is logged as an error. The object
    // is stored all the same, and the next Get hands it out.
    pools().Recycle(&bulletA->Root(), &stray);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "存入未被管理的物体BulletA"));
    EXPECT_EQ(pools().Get(&bulletA->Root(), nullptr, {}), &stray);
}

TEST_F(PoolTest, DelayedReturnsWaitOnScaledTimeAndShareOneWait) {
    const SceneObject* prefab = &effect->Root();
    SceneObject* a = pools().Get(prefab, nullptr, {});
    SceneObject* b = pools().Get(prefab, nullptr, {});
    pools().Recycle(prefab, a, 2);
    pools().Recycle(prefab, b, 2);
    gm->ChangeGameState(GameState::Pause);
    // Far more than two seconds of real time, but scaled time stands still, so the objects stay
    // out.
    Frames(200);
    EXPECT_TRUE(a->activeInHierarchy());
    gm->ChangeGameState(GameState::Gaming);
    // Two seconds are 128 frames of 1/64 s, with one frame to spare. Time spent in the pause did
    // not count.
    Frames(129);
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_FALSE(b->activeInHierarchy());
    // Both returns asked for the same delay and so use a single cached wait object.
    EXPECT_EQ(gm->poolManagerForClassList->waitForSecondsDic.size(), 1u);
}

TEST_F(PoolTest, ComponentPoolsShareOneStackPerType) {
    Shot* a = pools().GetGameObjectWithCompont(bulletA->Root().GetComponent<Shot>(), &holder->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, 1);
    EXPECT_EQ(a->gameObject().name(), "BulletA");
    pools().RecycleCompont(bulletA->Root().GetComponent<Shot>(), a);
    // The stack is chosen by component type and not by template. A request for BulletB may
    // therefore return a BulletA clone, whose kind is still 1, so callers must set such fields
    // themselves.
    Shot* b = pools().GetGameObjectWithCompont(bulletB->Root().GetComponent<Shot>(), &holder->transform());
    EXPECT_EQ(b, a) << "a pooled Shot serves any Shot template";
    EXPECT_EQ(b->transform().Parent(), &holder->transform());

    SceneObject& coinObject = scene().CreateObject("Coin");
    Coin& coin = coinObject.AddComponent<Coin>();
    // The first return for an unknown type is noted as information and opens a stack for it. The
    // repeat must not add a second entry.
    pools().RecycleCompont(&coin, &coin);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "存入不存在的物体Coin"));
    pools().RecycleCompont(&coin, &coin);
    EXPECT_EQ(pools().poolDicForComponent[typeid(Coin)].size(), 1u);
    // A null template is refused at once, even with a delay, so b stays in use for the next call.
    pools().RecycleCompont<Shot>(nullptr, b, 0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "存入null prefab"));
    pools().RecycleCompont(bulletA->Root().GetComponent<Shot>(), b, 0.5f);
    Frames(33);
    EXPECT_FALSE(b->gameObject().activeInHierarchy());
}

TEST_F(PoolTest, ClearingATemplatesStackDestroysItsClones) {
    const SceneObject* prefab = &effect->Root();
    // Handles turn false when their object is destroyed, whereas raw pointers would be left
    // dangling.
    std::vector<Handle<SceneObject>> made;
    for (int i = 0; i < 3; ++i) made.emplace_back(pools().Get(prefab, nullptr, {}));
    for (auto& h : made) pools().Recycle(prefab, h.Get());
    pools().ClearSomePrefabCatch(prefab);
    for (auto& h : made) EXPECT_FALSE(h);
    // The whole entry is removed, so the next Get starts afresh and logs no errors about destroyed
    // objects.
    EXPECT_EQ(pools().poolDic.count(prefab), 0u);
    SceneObject* fresh = pools().Get(prefab, nullptr, {});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(PoolTest, ArrayPoolsAndSharedWaits) {
    PoolManagerForClassList& lists = *gm->poolManagerForClassList;
    // Addresses are compared because equal lengths must share one object. Scaled and real-time
    // waits of the same length must stay apart.
    EXPECT_EQ(&lists.GetWaitForSeconds(2), &lists.GetWaitForSeconds(2));
    EXPECT_NE(static_cast<const void*>(&lists.GetWaitForSeconds(2)),
              static_cast<const void*>(&lists.GetWaitForSecondsRealtime(2)));
    auto sixteen = lists.Get_Collider(16);
    lists.Recycle_Collider(sixteen);
    // A pooled array may be longer than requested, so callers must go by their hit count and not
    // by its size.
    EXPECT_EQ(lists.Get_Collider(8), sixteen);
    lists.Recycle_Collider(lists.Get_Collider(40));
    // The 16 is still out, and the returned 40 is not handed out for so small a request, so the
    // array has exactly 8.
    EXPECT_EQ(lists.Get_Collider(8)->size(), 8u);
    auto hits = lists.Get_RaycastHit2D(4);
    (*hits)[0].distance = 3;
    lists.Recycle_RaycastHit2D(hits);
    // Old hits remain in a reused array; entries beyond those the caller has just filled are
    // stale.
    EXPECT_EQ((*lists.Get_RaycastHit2D(2))[0].distance, 3) << "contents are kept";
    // A null return is logged and otherwise ignored, and later requests still work.
    lists.Recycle_RaycastHit(nullptr);
    lists.RecycleRay_LinePositons(nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"null pointer", "存入null pointer"}));
    EXPECT_EQ(lists.GetRay_LinePositonsList(3)->size(), 3u);
    EXPECT_EQ(lists.Get_RaycastHit(5)->size(), 5u);
}

}  // namespace
