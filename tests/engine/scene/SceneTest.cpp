/*
 * Checks the order of component callbacks and how lookups follow activation, destruction and
 * reloading. Several tests attach probes that write "name.Callback" events to the fixture's
 * recorder, run frames and compare the list in exact order. The recorder keeps collecting, so it
 * is cleared before a stretch that is checked by itself. Destruction has two stages: handles and
 * lookups lose the object at once, while its memory is freed at the end of the frame.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/Probe.h"

using namespace engine;
using namespace testsupport;
using ::testing::ElementsAre;

namespace {

class SceneTest : public EngineTest {};

struct Marker : Component {
    int value = 0;
};

TEST_F(SceneTest, LoadWakesHighestPriorityFirstThenRunsTheFrameOrder) {
    // Probes are woken only after the probes exist, so the recorder sees the load order.
    LoadScene([&](Scene& s) {
        AddProbe(s.CreateObject("a"), rec, "a");
        // The priority of 1000 makes "gm" wake before "a", although it is created later.
        AddProbe(s.CreateObject("gm"), rec, "gm", 1000);
        AddProbe(s.CreateObject("b"), rec, "b");
    });
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"gm.Awake", "gm.OnEnable", "a.Awake", "a.OnEnable",
                                                      "b.Awake", "b.OnEnable"}));
    rec.Clear();
    Frame();
    // Start follows the priority too, but Update and LateUpdate go by creation order, which puts
    // gm between a and b. All the Starts come before the first Update.
    EXPECT_EQ(rec.Events(),
              (std::vector<std::string>{"gm.Start", "a.Start", "b.Start", "a.Update", "gm.Update", "b.Update",
                                        "a.LateUpdate", "gm.LateUpdate", "b.LateUpdate"}));
}

// Updates that call their base class's versions, directly and through a derived class.
struct Counter : Component {
    static constexpr bool kUpdates = true;
    static constexpr bool kLateUpdates = true;
    int updates = 0;
    int lateUpdates = 0;

protected:
    // The call to the base version is the point of the test: it must not stop the component from
    // being updated in later frames.
    void Update() override {
        Component::Update();
        ++updates;
    }
    void LateUpdate() override {
        Component::LateUpdate();
        ++lateUpdates;
    }
};

// Adds a second level to the chain of Update calls and inherits LateUpdate and both constants. A
// frame should raise `updates` and `own` by one each; unequal counts would mean a level was
// skipped or run twice.
struct DerivedCounter : Counter {
    int own = 0;

protected:
    void Update() override {
        Counter::Update();
        ++own;
    }
};

TEST_F(SceneTest, UpdatesThatCallTheirBaseVersionsKeepRunning) {
    Scene& s = LoadScene();
    Counter& plain = s.CreateObject("plain").AddComponent<Counter>();
    DerivedCounter& derived = s.CreateObject("derived").AddComponent<DerivedCounter>();
    Frames(3);
    EXPECT_EQ(plain.updates, 3);
    EXPECT_EQ(plain.lateUpdates, 3);
    EXPECT_EQ(derived.updates, 3);
    EXPECT_EQ(derived.own, 3);
    EXPECT_EQ(derived.lateUpdates, 3);
    // A copy runs as its original does.
    Counter& copy = *s.Instantiate(plain.gameObject()).GetComponent<Counter>();
    // The copy may begin with its original's count, so only the gain over one frame is measured.
    const int copied = copy.updates;
    Frame();
    EXPECT_EQ(copy.updates, copied + 1);
}

TEST_F(SceneTest, UpdatesFollowEnablingInCreationOrder) {
    Scene& s = LoadScene();
    Probe& a = AddProbe(s.CreateObject("a"), rec, "a");
    Probe& b = AddProbe(s.CreateObject("b"), rec, "b");
    Probe& c = AddProbe(s.CreateObject("c"), rec, "c");
    // Each call runs a whole frame, so calling it again moves the scene on. The dot in ".Update"
    // keeps "a.LateUpdate" out of the result.
    auto updatesOfAFrame = [&] {
        rec.Clear();
        Frame();
        std::vector<std::string> out;
        for (const auto& e : rec.Events())
            if (e.ends_with(".Update")) out.push_back(e.substr(0, e.find('.')));
        return out;
    };
    EXPECT_THAT(updatesOfAFrame(), ElementsAre("a", "b", "c"));

    // One is stopped through its component, the other through its object. They return in the
    // opposite order, b before a, so a list in enabling order would read c, b, a.
    a.SetEnabled(false);
    b.gameObject().SetActive(false);
    EXPECT_THAT(updatesOfAFrame(), ElementsAre("c"));
    b.gameObject().SetActive(true);
    a.SetEnabled(true);
    EXPECT_THAT(updatesOfAFrame(), ElementsAre("a", "b", "c")) << "in creation order, not in enabling order";

    // Stopping during the loop takes effect at once; starting again, from the next frame.
    a.onUpdate = [&](Probe&) { c.SetEnabled(!c.enabled()); };
    // The two equal results have different causes. In the first frame a switches c off before its
    // turn; in the second a switches it on, but c has to wait for the next frame.
    EXPECT_THAT(updatesOfAFrame(), ElementsAre("a", "b"));
    EXPECT_THAT(updatesOfAFrame(), ElementsAre("a", "b"));
    a.onUpdate = nullptr;
    EXPECT_THAT(updatesOfAFrame(), ElementsAre("a", "b", "c"));

    // Destroyed during the loop, and made during the loop (it starts, then updates, next frame).
    b.onUpdate = [&](Probe& self) {
        // c has not had its turn in this frame and must lose it. Clearing the hook afterwards
        // keeps later frames from making another "d".
        Destroy(c.gameObject());
        AddProbe(s.CreateObject("d"), rec, "d");
        self.onUpdate = nullptr;
    };
    EXPECT_THAT(updatesOfAFrame(), ElementsAre("a", "b"));
    EXPECT_THAT(updatesOfAFrame(), ElementsAre("a", "b", "d"));
}

TEST_F(SceneTest, DeactivationDisablesAndInactiveObjectsWakeLater) {
    Scene& s = LoadScene();
    SceneObject& parent = s.CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = s.CreateObject("child", &parent.transform());
    AddProbe(child, rec, "c");
    EXPECT_TRUE(rec.Events().empty()) << "nothing wakes under an inactive parent";
    EXPECT_FALSE(child.activeInHierarchy());
    // activeSelf is the child's own flag, which the inactive parent does not change.
    EXPECT_TRUE(child.activeSelf());

    parent.SetActive(true);
    // Waking happens within SetActive; no frame has run yet.
    EXPECT_THAT(rec.Events(), ElementsAre("c.Awake", "c.OnEnable"));
    rec.Clear();
    // The probe is switched off before its first frame, so Start is still due. It runs after the
    // second OnEnable, while Awake is not repeated.
    parent.SetActive(false);
    Frame();
    EXPECT_THAT(rec.Events(), ElementsAre("c.OnDisable"));
    rec.Clear();
    parent.SetActive(true);
    Frame();
    EXPECT_THAT(rec.Events(), ElementsAre("c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(SceneTest, DestroyDuringUpdateIsVisibleAtOnceAndFreedAtFrameEnd) {
    Scene& s = LoadScene();
    SceneObject& victim = s.CreateObject("victim");
    SceneObject& child = s.CreateObject("child", &victim.transform());
    AddProbe(child, rec, "child");
    Handle<SceneObject> victimHandle = &victim;
    Handle<Probe> childProbe = child.GetComponent<Probe>();

    SceneObject& killer = s.CreateObject("killer");
    Probe& k = AddProbe(killer, rec, "killer");
    // The first frame runs unarmed to get the Start calls out of the way, so the armed frame
    // records just the updates and the destruction.
    bool armed = false;
    k.onUpdate = [&](Probe&) {
        // Once the victim is destroyed the handle gives null, so the hook does nothing in the last
        // frame.
        if (SceneObject* v = victimHandle.Get(); v && armed) {
            s.Destroy(*v);
            EXPECT_FALSE(victimHandle) << "handles read empty as soon as Destroy is called";
            EXPECT_FALSE(childProbe);
            EXPECT_EQ(s.Find("victim"), nullptr);
        }
    };
    Frame();
    armed = true;
    rec.Clear();
    const std::size_t before = s.ObjectCount();
    Frame();
    // The child was created before the killer, so it still gets its Update. Its OnDisable and
    // OnDestroy come before the LateUpdate calls, and it receives none of those.
    EXPECT_THAT(rec.Events(), ElementsAre("child.Update", "killer.Update", "child.OnDisable",
                                          "child.OnDestroy", "killer.LateUpdate"));
    Frame();
    EXPECT_EQ(rec.Events().back(), "killer.LateUpdate") << "a destroyed object gets no further callbacks";
    // Two fewer, because the child goes with the victim.
    EXPECT_EQ(s.ObjectCount(), before - 2);
}

TEST_F(SceneTest, DestroyAfterDelayUsesScaledTime) {
    Scene& s = LoadScene();
    SceneObject& o = s.CreateObject("o");
    Handle<SceneObject> h = &o;
    s.Destroy(o, 0.5f);
    // A frame of 1/64 s is exact in binary floating point, so 32 of them make 0.5 with no rounding
    // error to blur the boundary.
    Frames(31);  // 31/64 s
    EXPECT_TRUE(h);
    Time::SetTimeScale(0);
    // If these frames counted, the clock would stand at 41/64 s, past the delay.
    Frames(10);
    EXPECT_TRUE(h) << "a paused clock holds the delayed destroy";
    Time::SetTimeScale(1);
    Frame();  // 32/64 s
    EXPECT_FALSE(h);
}

TEST_F(SceneTest, LookupsSkipInactiveUnlessAskedAndSkipDestroyed) {
    Scene& s = LoadScene();
    SceneObject& root = s.CreateObject("root");
    SceneObject& hidden = s.CreateObject("hidden", &root.transform());
    hidden.SetActive(false);
    SceneObject& leaf = s.CreateObject("leaf", &hidden.transform());
    leaf.AddComponent<Marker>().value = 1;
    SceneObject& other = s.CreateObject("other", &root.transform());
    other.AddComponent<Marker>().value = 2;

    // The marker with value 1 sits below the inactive "hidden", so the plain search passes it by.
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->value, 2);
    // The search goes down through "hidden" before it reaches "other"; going level by level would
    // have given 2.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->value, 1);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    // The search begins at the object itself. The leaf's own flag is on, but its inactive parent
    // hides it until inactive objects are asked for.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(true)->value, 1);
    EXPECT_EQ(s.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(s.FindObjectsOfType<Marker>(true).size(), 2u);

    // Only the component is destroyed. "other" stays in the scene without a marker, and the one
    // left is inactive.
    s.Destroy(*other.GetComponent<Marker>());
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(s.FindObjectsOfType<Marker>(true).size(), 1u);
}

// An interface beside the component base, and a class derived from a component class.
struct Tagged {
    virtual ~Tagged() = default;
    virtual int tag() const = 0;
};
struct Base : Component {};
// Tagged is unrelated to Component, so finding it from a component means casting across to another
// base, whose address differs.
struct Derived : Base, Tagged {
    int tag() const override { return 7; }
};
struct OtherTagged : Component, Tagged {
    int tag() const override { return 9; }
};

TEST_F(SceneTest, TypedLookupsKeepOrderFindBasesAndInterfacesAndFollowCreationAndDestruction) {
    Scene& s = LoadScene();
    SceneObject& o = s.CreateObject("o");
    Base& plain = o.AddComponent<Base>();
    auto& tagged = o.AddComponent<OtherTagged>();
    Derived& derived = o.AddComponent<Derived>();

    // The first match in the object's order wins, although the Derived added later is a Base as
    // well.
    EXPECT_EQ(o.GetComponent<Base>(), &plain);
    EXPECT_EQ(o.GetComponent<Derived>(), &derived);
    EXPECT_THAT(o.GetComponents<Base>(), ElementsAre(&plain, &derived));
    // An interface is found through either base, in the object's order.
    std::vector<int> tags;
    for (Tagged* t : o.EachComponent<Tagged>()) tags.push_back(t->tag());
    EXPECT_THAT(tags, ElementsAre(9, 7));
    EXPECT_EQ(o.GetComponent<Tagged>(), static_cast<Tagged*>(&tagged));
    EXPECT_EQ(ComponentCast<Tagged>(static_cast<Component*>(&derived)), static_cast<Tagged*>(&derived));
    EXPECT_EQ(ComponentCast<Derived>(static_cast<Component*>(&plain)), nullptr);

    // The scene's list of a type takes in components made after it was first asked for, keeps
    // creation order across objects, and drops the destroyed at once.
    EXPECT_THAT(s.FindObjectsOfType<Tagged>(), ElementsAre(&tagged, &derived));
    SceneObject& later = s.CreateObject("later");
    auto& laterTagged = later.AddComponent<OtherTagged>();
    SceneObject& copy = s.Instantiate(o);
    const auto copies = copy.GetComponents<Tagged>();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1]->tag(), 7) << "a copy keeps its class";
    // "later" was created before the copy, so its component comes ahead of the copied ones.
    EXPECT_THAT(s.FindObjectsOfType<Tagged>(),
                ElementsAre(&tagged, &derived, &laterTagged, copies[0], copies[1]));
    s.Destroy(tagged);
    EXPECT_EQ(o.GetComponent<Tagged>(), static_cast<Tagged*>(&derived));
    EXPECT_THAT(o.GetComponents<Base>(), ElementsAre(&plain, &derived));
    EXPECT_EQ(s.FindObjectOfType<Tagged>(), static_cast<Tagged*>(&derived));
    Frame();  // frees the destroyed
    EXPECT_THAT(s.FindObjectsOfType<Tagged>(), ElementsAre(&derived, &laterTagged, copies[0], copies[1]));
    later.SetActive(false);
    EXPECT_THAT(s.FindObjectsOfType<Tagged>(), ElementsAre(&derived, copies[0], copies[1]));
    // The four are derived, laterTagged and the copy's two; asking for inactive ones does not
    // bring back the destroyed.
    EXPECT_EQ(s.FindObjectsOfType<Tagged>(true).size(), 4u);
}

TEST_F(SceneTest, ReloadRebuildsTheSceneAndEndsTheOldOne) {
    int builds = 0;
    SceneManager::Register(3, "Level", [&](Scene& s) {
        // The count becomes part of the probe's name, so "o1" and "o2" tell the two builds apart.
        ++builds;
        AddProbe(s.CreateObject("o"), rec, "o" + std::to_string(builds));
    });
    // LoadNow is done when it returns, so the scene can be searched right away; the reload below
    // is checked after a frame.
    ASSERT_TRUE(SceneManager::LoadNow(3));
    Handle<Probe> first = SceneManager::Active()->FindObjectOfType<Probe>();
    SceneManager::ReloadActive();
    Frame();
    EXPECT_EQ(builds, 2);
    // The handle belongs to the first build's probe and must not pass to its replacement.
    EXPECT_FALSE(first);
    EXPECT_NE(std::find(rec.Events().begin(), rec.Events().end(), "o1.OnDestroy"), rec.Events().end());
    EXPECT_EQ(SceneManager::Active()->buildIndex(), 3);
}

}  // namespace
