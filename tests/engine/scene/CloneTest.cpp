/*
 * Checks what Instantiate carries over from a template or a live object. Plain members keep their
 * current values, handles into the copied tree are pointed at the copy's own parts, handles to the
 * outside stay as they are, and RunTime members return to their start values. MakeTemplate builds
 * a fresh tree for each test that needs one, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/Probe.h"

using namespace engine;
using namespace testsupport;

namespace {

class CloneTest : public EngineTest {};

struct Weapon : Component {
    int damage = 0;
};

// Holds the kinds of handle a clone must treat differently, and notes while waking whether they
// were already remapped.
struct Holder : Component {
    Handle<Weapon> weapon;               // inside the tree
    Handle<Transform> muzzle;            // inside the tree
    Handle<SceneObject> outside;         // outside the tree
    std::vector<Handle<Weapon>> spares;  // inside containers too
    int awakeCount = 0;
    bool weaponSetAtAwake = false;

protected:
    void Awake() override {
        ++awakeCount;
        // Comparing roots tells the copy's weapon from the template's: a handle left unmapped
        // would still be set, but would lead to the template's root.
        weaponSetAtAwake = weapon && &weapon->gameObject().transform().Root() == &transform().Root();
    }
};

// The builder runs on the prototype's root and makes Gun below it and Muzzle below Gun, hence the
// path "Gun/Muzzle" in the test. A null `outside` leaves that handle empty.
std::shared_ptr<Prototype> MakeTemplate(SceneObject* outside) {
    return Prototype::Make("Enemy", [outside](SceneObject& root) {
        root.SetLayer(7);
        SceneObject& gun = root.scene().CreateObject("Gun", &root.transform());
        gun.transform().SetLocalPosition({0, 1, 0});
        auto& w = gun.AddComponent<Weapon>();
        w.damage = 5;
        SceneObject& muzzle = root.scene().CreateObject("Muzzle", &gun.transform());
        auto& h = root.AddComponent<Holder>();
        h.weapon = &w;
        h.muzzle = &muzzle.transform();
        h.outside = outside;
        h.spares = {&w, &w};
    });
}

TEST_F(CloneTest, CopyOfTemplateHasItsOwnTreeWithReferencesRemapped) {
    Scene& s = LoadScene();
    SceneObject& world = s.CreateObject("World");
    auto proto = MakeTemplate(&world);
    const Holder& original = *proto->Root().GetComponent<Holder>();
    EXPECT_EQ(original.awakeCount, 0) << "templates never wake";

    SceneObject& copy = s.Instantiate(proto->Root());
    Holder& h = *copy.GetComponent<Holder>();
    EXPECT_EQ(copy.name(), "Enemy(Clone)");
    EXPECT_EQ(copy.layer(), 7);
    EXPECT_EQ(h.awakeCount, 1);
    EXPECT_TRUE(h.weaponSetAtAwake) << "references are remapped before the copy wakes";
    ASSERT_TRUE(h.weapon);
    EXPECT_NE(h.weapon.Get(), original.weapon.Get());
    EXPECT_EQ(&h.weapon->gameObject().transform().Root(), &copy.transform());
    EXPECT_EQ(h.weapon->damage, 5);
    EXPECT_EQ(h.muzzle.Get(), copy.transform().Find("Gun/Muzzle"));
    EXPECT_EQ(h.outside.Get(), &world) << "references out of the tree stay";
    ASSERT_EQ(h.spares.size(), 2u);
    EXPECT_EQ(h.spares[0].Get(), h.weapon.Get());

    // The copy and the template live apart.
    s.Destroy(copy);
    // `h` can still be read after Destroy, because a destroyed object is freed at the end of a
    // frame and none has run since.
    EXPECT_FALSE(h.weapon);
    EXPECT_TRUE(original.weapon);
    SceneObject& second = s.Instantiate(proto->Root());
    EXPECT_EQ(second.GetComponent<Holder>()->weapon->damage, 5);
}

TEST_F(CloneTest, CloningALiveObjectCopiesItsCurrentState) {
    Scene& s = LoadScene();
    auto proto = MakeTemplate(nullptr);
    SceneObject& a = s.Instantiate(proto->Root());
    // The template has 5, so a 9 in the second clone shows that it was copied from the live
    // object.
    a.GetComponent<Holder>()->weapon->damage = 9;
    a.transform().SetPosition({3, 0, 4});
    SceneObject& b = s.Instantiate(a);
    EXPECT_EQ(b.GetComponent<Holder>()->weapon->damage, 9);
    EXPECT_EQ(b.transform().position(), (Vector3{3, 0, 4}));
    EXPECT_NE(b.GetComponent<Holder>()->weapon.Get(), a.GetComponent<Holder>()->weapon.Get());
}

TEST_F(CloneTest, HandleOfDestroyedCloneIsEmptyAndComparesToNull) {
    Scene& s = LoadScene();
    auto proto = MakeTemplate(nullptr);
    SceneObject& a = s.Instantiate(proto->Root());
    Handle<Holder> h = a.GetComponent<Holder>();
    Handle<Holder> copy = h;
    s.Destroy(a);
    // This frame frees the clone, so from here the handle has to answer without reading the
    // object.
    Frame();
    EXPECT_FALSE(copy);
    EXPECT_TRUE(copy == nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
}

// A std::string cannot be a template argument, so the label's start value is given as the address
// of this function.
std::string Named() {
    return "fresh";
}

// A component whose copy is the compiler's: `damage` and `weapon` are its settings, the rest run-time.
struct Runner : Component {
    int damage = 0;
    Handle<Weapon> weapon;
    // Without a second template argument the start is the type's empty value, such as 0, null or
    // an empty container.
    RunTime<int> hits;
    RunTime<double, -999> lastHit;
    RunTime<std::string, &Named> label;
    RunTime<Handle<Weapon>> target;
    RunTime<std::vector<Handle<Weapon>>> seen;
    RunTime<Weapon*> raw;
    RunTime<std::array<int, 2>> pair;
};

// The run-time members are all moved off their start values first, so one that was copied would
// show.
TEST_F(CloneTest, RunTimeMembersStartAfreshInAClone) {
    Scene& s = LoadScene();
    SceneObject& a = s.CreateObject("Runner");
    Weapon& w = s.CreateObject("Gun", &a.transform()).AddComponent<Weapon>();
    auto& r = a.AddComponent<Runner>();
    EXPECT_EQ(r.lastHit, -999.0) << "a new member starts at its start value";
    EXPECT_EQ(std::string(r.label), "fresh");
    r.damage = 4;
    r.weapon = &w;
    // Counts 3, 4, then 6: assignment, increment and += work as on a plain int.
    r.hits = 3;
    ++r.hits;
    r.hits += 2;
    r.lastHit = 12;
    r.label = "busy";
    r.target = &w;
    r.seen.emplace_back(&w);
    r.raw = &w;
    r.pair = {1, 2};

    SceneObject& b = s.Instantiate(a);
    const Runner& c = *b.GetComponent<Runner>();
    EXPECT_EQ(c.damage, 4);
    // `weapon` and `target` were set to the same Gun. The plain handle now leads to the copy's
    // Gun, the run-time one is empty.
    EXPECT_EQ(c.weapon.Get(), b.transform().Find("Gun")->gameObject().GetComponent<Weapon>());
    EXPECT_EQ(c.hits, 0);
    EXPECT_EQ(c.lastHit, -999.0) << "a clone starts where a new one does";
    EXPECT_EQ(std::string(c.label), "fresh");
    EXPECT_FALSE(c.target);
    EXPECT_TRUE(c.seen.empty());
    EXPECT_EQ(c.raw, nullptr);
    // A default-initialised std::array<int, 2> would hold indeterminate values, so the start has
    // to be value-initialised.
    EXPECT_EQ(c.pair[0], 0);

    // Outside a clone a RunTime is an ordinary value: copies, pairs and moves keep what it holds.
    EXPECT_EQ(r.hits, 6);
    // Only cloning resets. If ordinary copies did too, the pair would hold 0 and "fresh".
    const auto kept = std::pair{r.hits, r.label};
    EXPECT_EQ(kept.first, 6);
    EXPECT_EQ(std::string(kept.second), "busy");
    auto moved = std::move(r.seen);
    EXPECT_EQ(moved.size(), 1u);
    EXPECT_EQ(r.raw->damage, 0);
}

}  // namespace
