#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/actors/DayNightActor.h"
#include "game/world/DayNightObj.h"
#include "game/world/DayNightObjForEnemy.h"
#include "tests/world/WorldFixture.h"

using namespace engine;
using namespace game;

namespace {

// An enemy's actor: it records the renderer it is pointed at.
class FakeEnemy : public Component, public DayNightActor {
public:
    std::vector<Component*> shown;
    void ShowModel(Component* renderer) override { shown.push_back(renderer); }
};

// The day and the night variant of a day/night object, each a model with two renderers.
struct Variants {
    SceneObject* day = nullptr;
    SceneObject* night = nullptr;
    std::vector<MeshRenderer*> dayRenderers, nightRenderers;
};

class DayNightObjTest : public worldtest::WorldTest {
protected:
    // A day/night object at `at`; each variant given is a model with two renderers of `shader`, one of
    // them inactive.
    template <class T = DayNightObj>
    T& Object(Scene& s, Variants& v, Vector3 at, bool withDay = true, bool withNight = true,
              const std::string& shader = DayNightObj::kFadeShader) {
        SceneObject& root = s.CreateObject("Tree");
        root.transform().SetPosition(at);
        auto model = [&](const char* name, std::vector<MeshRenderer*>& renderers) {
            SceneObject& o = s.CreateObject(name, &root.transform());
            auto material = std::make_shared<Material>(shader);  // shared, as an asset is
            for (int i = 0; i < 2; ++i) {
                SceneObject& part = s.CreateObject("Part", &o.transform());
                auto& r = part.AddComponent<MeshRenderer>();
                r.SetSharedMaterial(material);
                renderers.push_back(&r);
                if (i == 1) part.SetActive(false);
            }
            return &o;
        };
        auto& obj = root.AddComponent<T>();
        if (withDay) obj.dayGo = v.day = model("Day", v.dayRenderers);
        if (withNight) obj.nightGo = v.night = model("Night", v.nightRenderers);
        return obj;
    }
    static float Hide(const std::vector<MeshRenderer*>& renderers) {
        const float h = renderers.front()->material().GetFloat("_Hide");
        for (MeshRenderer* r : renderers) EXPECT_EQ(r->material().GetFloat("_Hide"), h);
        return h;
    }
    static float IsShow(const std::vector<MeshRenderer*>& renderers) {
        return renderers.back()->material().GetFloat("_IsShow");
    }
    // The state that holds once no fade runs.
    static void ExpectShown(const Variants& v, bool day) {
        EXPECT_EQ(v.day->activeSelf(), day);
        EXPECT_EQ(v.night->activeSelf(), !day);
        EXPECT_EQ(Hide(v.dayRenderers), day ? 0.0f : 1.0f);
        EXPECT_EQ(Hide(v.nightRenderers), day ? 1.0f : 0.0f);
        EXPECT_EQ(IsShow(v.dayRenderers), day ? 1.0f : 0.0f);
        EXPECT_EQ(IsShow(v.nightRenderers), day ? 0.0f : 1.0f);
    }
};

// Within 30 units of the player a switch fades over 0.5 s of real time, so it also runs while the world
// is paused; at 30 units and beyond it switches at the next tween update.
TEST_F(DayNightObjTest, NearThePlayerASwitchFadesFartherItSwitchesAtOnce) {
    for (float distance : {10.0f, 29.9f, 30.0f, 45.0f}) {
        SCOPED_TRACE(distance);
        Variants v;
        Run([&](Scene& s) { Object(s, v, {0, 0, distance}); });
        Frames(40);
        ExpectShown(v, true);
        EXPECT_NE(v.dayRenderers[0]->sharedMaterial()->GetFloat("_IsShow"), 1.0f) << "own materials only";

        gm->ChangeGameState(GameState::Pause);
        setup->ChangeDay(false, 0.03f);
        Frames(2);  // the event is raised at 0.01 s
        EXPECT_TRUE(v.night->activeSelf()) << "the coming variant shows from the start";
        EXPECT_EQ(IsShow(v.nightRenderers), 1.0f);
        EXPECT_EQ(IsShow(v.dayRenderers), 0.0f);
        if (distance < 30) {
            Frames(15);  // 0.25 s of the fade
            EXPECT_TRUE(v.day->activeSelf()) << "the leaving variant stays until its fade ends";
            EXPECT_NEAR(Hide(v.dayRenderers), 0.5f, 0.05f);
            EXPECT_NEAR(Hide(v.nightRenderers), 0.5f, 0.05f);
            Frames(17);
        } else {
            Frame();
        }
        ExpectShown(v, false);
    }
}

// A switch in the middle of a fade turns it around from where it stands.
TEST_F(DayNightObjTest, ASecondSwitchReversesAFadeFromWhereItStands) {
    Variants v;
    Run([&](Scene& s) { Object(s, v, {3, 0, 0}); });
    Frames(40);
    setup->ChangeDay(false, 0.03f);
    Frames(17);  // 0.25 s into the fade
    setup->ChangeDay(true, 0.03f);
    Frame();  // the event: the fade stops where it stands
    const float reached = Hide(v.dayRenderers);
    ASSERT_GT(reached, 0.3f);
    ASSERT_LT(reached, 0.7f);
    Frame();
    EXPECT_GT(Hide(v.dayRenderers), reached - 0.1f) << "not from the end value";
    EXPECT_LT(Hide(v.dayRenderers), reached);
    EXPECT_TRUE(v.day->activeSelf());
    EXPECT_TRUE(v.night->activeSelf()) << "the night variant now leaves";
    Frames(30);
    EXPECT_TRUE(v.night->activeSelf()) << "a full 0.5 s fade from where it stood";
    Frame();
    ExpectShown(v, true);
}

// A variant without renderers, or whose first renderer uses another shader, switches its activation at
// once, near the player too; an object with one variant handles that one alone.
TEST_F(DayNightObjTest, VariantsThatCannotFadeSwitchAtOnce) {
    Variants plain, single, bare;
    Run([&](Scene& s) {
        Object(s, plain, {1, 0, 0}, true, true, "Standard");
        Object(s, single, {2, 0, 0}, false, true);
        Object(s, bare, {3, 0, 0});
    });
    for (auto* r : bare.dayRenderers) scene().Destroy(r->gameObject());
    for (auto* r : bare.nightRenderers) scene().Destroy(r->gameObject());
    Frames(40);
    setup->ChangeDay(false, 0.03f);
    Frames(2);
    EXPECT_FALSE(plain.day->activeSelf());
    EXPECT_TRUE(plain.night->activeSelf());
    EXPECT_FALSE(plain.dayRenderers[0]->material().HasProperty("_IsShow"));
    EXPECT_TRUE(bare.night->activeSelf());
    EXPECT_FALSE(bare.day->activeSelf());
    EXPECT_TRUE(single.night->activeSelf());
    Frames(32);
    EXPECT_EQ(Hide(single.nightRenderers), 0.0f);
}

// The enemy's actor is pointed at the new model's renderer at once, while the old model still fades;
// an enemy that the manager never registered keeps its model, with one error.
TEST_F(DayNightObjTest, AnEnemyShowsTheRendererOfItsModelAtOnce) {
    Variants v, lost;
    FakeEnemy* enemy = nullptr;
    FakeEnemy* stray = nullptr;
    DayNightObjForEnemy* obj = nullptr;
    Run([&](Scene& s) {
        auto& manager = s.CreateObject("EnemyManager").AddComponent<worldtest::FakeEnemyManager>();
        gm->enemyManager = &manager;
        obj = &Object<DayNightObjForEnemy>(s, v, {2, 0, 0});
        enemy = &obj->gameObject().AddComponent<FakeEnemy>();
        obj->actor = enemy;
        obj->dayRenderer = v.dayRenderers[0];
        obj->nightRenderer = v.nightRenderers[0];
        manager.registered.emplace_back(enemy);

        auto& other = Object<DayNightObjForEnemy>(s, lost, {4, 0, 0});
        stray = &other.gameObject().AddComponent<FakeEnemy>();
        other.actor = stray;
        other.dayRenderer = lost.dayRenderers[0];
        other.nightRenderer = lost.nightRenderers[0];
    });
    Frames(40);
    ASSERT_FALSE(enemy->shown.empty());
    EXPECT_EQ(enemy->shown.back(), v.dayRenderers[0]);
    enemy->shown.clear();

    setup->ChangeDay(false, 0.03f);
    Frames(2);
    EXPECT_EQ(enemy->shown, std::vector<Component*>{v.nightRenderers[0]});
    EXPECT_TRUE(v.day->activeSelf()) << "the day model still fades out";

    EXPECT_TRUE(stray->shown.empty());
    EXPECT_TRUE(lost.night->activeSelf()) << "its models still follow day and night";
    EXPECT_EQ(log.Count(LogLevel::Error, "never registered"), 1u);
}

}  // namespace
