#pragma once
// A scene with the game manager and its services, a clean save store on the test's data folder, a
// small item table whose equipment templates are registered by address, and stand-ins for what the
// player calls in later parts: the fade, the save points, the enemies' manager, the day/night state
// and the on-screen controls. The player is built as a scene would hold it, then started with the
// start-up's steps: its values, the bag system, the player actor.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputDevice.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/CameraImpulseSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorRenderer.h"
#include "game/actors/AttackObject.h"
#include "game/actors/EnemyManagerBase.h"
#include "game/actors/InteractiveObjectBase.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/actors/PlayerUI.h"
#include "game/actors/ToolBehavior_BloodPendant.h"
#include "game/actors/ToolBehavior_DayNightRing.h"
#include "game/actors/ToolObject.h"
#include "game/core/DayNightState.h"
#include "game/core/FadeInPanelBase.h"
#include "game/core/GM.h"
#include "game/core/ISaveBuildManager.h"
#include "game/core/InputPanelBase.h"
#include "game/items/BagSystem.h"
#include "game/save/SaveManager.h"
#include "tests/support/game/GameTest.h"

namespace playertest {

// A layer number for SetLayer; the GM's hit mask needs it as a bit, 1 << 7.
constexpr int kHitLayer = 7;
constexpr float kSpeechSeconds = 0.5f;  // the speech line's clip: 32 frames

// The fade: each call is recorded and waits until the test ends its animation.
class FakeFade : public game::FadeInPanelBase {
public:
    std::vector<std::string> calls;  // "out", "in"
    void FadeOut(engine::OwnedFn<void()> callback) override {
        // Only one callback is kept: a fade asked for before Finish replaces the one waiting.
        calls.push_back("out");
        pending = std::move(callback);
    }
    void FadeIn(engine::OwnedFn<void()> callback) override {
        calls.push_back("in");
        pending = std::move(callback);
    }
    void Finish() {
        // Taken out and cleared before the call, because the callback may start the next fade;
        // clearing afterwards would throw away the callback that fade has just stored. Call it
        // only while a fade is waiting.
        const engine::OwnedFn<void()> done = std::move(pending);
        pending = {};
        done();
    }

private:
    engine::OwnedFn<void()> pending;
};

class FakeEnemies : public game::EnemyManagerBase {
public:
    int revivals = 0;
    void RebirthAllEnemy() override { ++revivals; }
    bool IsRegistered(const engine::Component&) const override { return false; }
};

class FakeSaveBuild : public game::ISaveBuild {
public:
    FakeSaveBuild(std::string name, engine::Vector3 at) : name_(std::move(name)), at_(at) {}
    std::string buildName() const override { return name_; }
    // The arrival point lies a little above the save point and one unit towards -z: {10, 0, 5}
    // gives {10, 0.2, 4}.
    engine::Vector3 GetPlayerTransportPoint() const override { return at_ + engine::Vector3{0, 0.2f, -1}; }

private:
    std::string name_;
    engine::Vector3 at_;
};

class FakeSaveBuilds : public game::ISaveBuildManager {
public:
    // GetBuildByName returns pointers into this vector, so adding to it while one is held could
    // leave that pointer dangling.
    std::vector<FakeSaveBuild> builds{{"初始之地", {0, 0, 0}}, {"东营", {10, 0, 5}}};
    game::ISaveBuild* GetBuildByName(const std::string& name) override {
        for (auto& b : builds)
            if (b.buildName() == name) return &b;
        // An unknown or empty name gets the starting point; null comes back only if that one has
        // been taken out of the list.
        for (auto& b : builds)
            if (b.buildName() == "初始之地") return &b;
        return nullptr;
    }
};

class FakeDayNight : public engine::Component, public game::DayNightState {
public:
    bool isDay = true;
    game::VoidNullFunction OnDayChangeEvent;
    bool IsDay() const override { return isDay; }
    game::VoidNullFunction& DayChangeEvent() override { return OnDayChangeEvent; }
    void Switch() {
        // Flipped before the event, so listeners that call IsDay see the new state.
        isDay = !isDay;
        OnDayChangeEvent.Raise();
    }
};

class FakeInputPanel : public game::InputPanelBase {};
class FakeInteractive : public game::InteractiveObjectBase {};

class TestTarget : public game::ActorBase {};

// Each prefabPath has to match an address that RegisterTemplates registers. A row without one,
// such as 旧戒指, is worn with the empty template. valueStr holds what wearing the item changes:
// "damage+10" takes a player with damage 10 to 20.
inline constexpr const char* kTable = R"([
    {"id": "旧卫衣", "itemType": 1, "tag": "装备,防具", "valueStr": "maxHealth+20", "prefabPath": "Tool/旧卫衣"},
    {"id": "旧木刀", "itemType": 1, "tag": "装备,武器", "valueStr": "damage+10", "prefabPath": "Tool/旧木刀"},
    {"id": "旧戒指", "itemType": 1, "tag": "装备,饰品", "valueStr": "moveSpeed+0.5"},
    {"id": "骨刀", "itemType": 1, "tag": "装备,武器", "valueStr": "damage+20", "prefabPath": "Tool/骨刀"},
    {"id": "昼夜魔戒", "itemType": 1, "tag": "装备,饰品", "valueStr": "damage+2", "prefabPath": "Tool/昼夜魔戒"},
    {"id": "粉魅血坠", "itemType": 1, "tag": "装备,饰品", "valueStr": "maxHealth+10", "prefabPath": "Tool/粉魅血坠"},
    {"id": "西侧钥匙", "tag": "钥匙"}
])";

inline engine::AudioClipPtr Clip(const char* name) {
    return std::make_shared<engine::AudioClip>(name, 1.0f);
}

class PlayerTest : public testsupport::GameTest {
protected:
    PlayerTest() { NewScene(); }

    // A run of the game: a fresh scene with the manager, its services and the stand-ins; the save
    // store reads back what earlier runs stored. The tool templates are registered again.
    void NewScene() {
        RegisterTemplates();
        using Step = game::StartupStep;
        StartRun({.steps = {Step::PoolsAndAudio, Step::SaveStore, Step::ObjectPools, Step::OwnerFlags}},
                 [this](engine::Scene&) {
                     gm->usefulAssets.ActorHitLayer = 1 << kHitLayer;
                     gm->usefulAssets.bagItemMap = std::make_shared<engine::TextAsset>("items", kTable);
                     gm->usefulAssets.langAsset = Language();
                     gm->usefulAssets.buttonClickCommon.audioClip = Clip("click");
                 });
        fade = &scene().CreateObject("Fade").AddComponent<FakeFade>();
        gm->fadeInPanel = fade;
        enemies = &scene().CreateObject("Enemies").AddComponent<FakeEnemies>();
        gm->enemyManager = enemies;
        saveBuilds = std::make_shared<FakeSaveBuilds>();
        gm->saveBuildManager = saveBuilds;
        dayNight = &scene().CreateObject("SceneSetup").AddComponent<FakeDayNight>();
        Frame();  // the manager's start step: Gaming
    }

    // The player at the origin on the hit layer, with its mover, model, speech line and `steps`
    // combo steps: each a sphere of radius 0.5 one unit ahead of it (turned with the walking
    // direction), attacking for 0.25 s, with its effect turned by 30 degrees more than the last.
    game::PlayerActor& MakePlayer(int steps = 3) {
        engine::SceneObject& o = scene().CreateObject("Player");
        o.SetLayer(kHitLayer);
        mover = &o.AddComponent<engine::CharacterController>();
        value = &o.AddComponent<game::PlayerValue>();
        value->maxHealth = 100;
        value->damage = 10;
        value->moveSpeed = 4;
        // 0.625 s and 0.25 s are 40 and 16 frames of 1/64 s and exact as floats, so the dash tests
        // can tell one frame from the next.
        value->rushTime = 0.625f;
        value->rushSpeed = 8;
        value->rushCd = 0.25f;
        player = &o.AddComponent<game::PlayerActor>();
        controller = &o.AddComponent<game::PlayerController>();
        player->actorValue = value;
        player->actorController = controller;
        controller->characterController = mover;

        engine::SceneObject& model = scene().CreateObject("Model", &o.transform());
        anim = &model.AddComponent<engine::Animator>();
        auto states = std::make_shared<engine::AnimatorController>();
        states->animationClips = {{"Idle", 1}, {"Attack", 0.4f}, {"AttackKeep", 0.2f}, {"PlayerDie", 1}};
        states->parameters = {{"Runing", engine::AnimatorControllerParameterType::Bool}};
        anim->runtimeAnimatorController = states;
        auto& renderer = model.AddComponent<game::ActorRenderer>();
        renderer.anim = anim;
        player->actorRenderer = &renderer;

        engine::SceneObject& tip = scene().CreateObject("Tip", &o.transform());
        controller->attackDirTip = &tip.transform();
        engine::SceneObject& attackParent = scene().CreateObject("AttackParent", &o.transform());
        player->attackParent = &attackParent.transform();
        for (int i = 0; i < steps; ++i) {
            engine::SceneObject& step =
                scene().CreateObject("Step" + std::to_string(i), &attackParent.transform());
            engine::SceneObject& range = scene().CreateObject("Range", &step.transform());
            // Moving the range and not the step keeps the step's origin at the player, so turning
            // the parent swings the sphere round them.
            range.transform().SetLocalPosition({0, 0, 1});
            auto& sphere = range.AddComponent<engine::SphereCollider>();
            sphere.radius = 0.5f;
            engine::SceneObject& effect = scene().CreateObject("Effect", &step.transform());
            // 30, 60 and 90 degrees for three steps, so each gives a camera shake of its own
            // direction.
            effect.transform().SetLocalEulerAngles({0, 30.0f * static_cast<float>(i + 1), 0});
            auto& particles = Effect(effect);
            auto& area = step.AddComponent<game::AttackObject>();
            area.attackRangeSphere = &sphere;
            area.attackEffect = &particles;
            area.attackTime = 0.25f;
            // The swing hits with this actor's values: a target loses the player's damage, 20 with
            // 旧木刀 on.
            area.actor = player;
            // The order in this list is the order of the combo.
            controller->attackObjects.emplace_back(&area);
        }
        engine::SceneObject& rush = scene().CreateObject("Rush", &o.transform());
        controller->rushEfx = &Effect(rush);
        controller->rushEfxRenderer = &rush.AddComponent<engine::ParticleSystemRenderer>();
        controller->shakeSource =
            &scene().CreateObject("Shake", &o.transform()).AddComponent<engine::CameraImpulseSource>();
        // Separate from shakeSource above: this one fires when the player is hit, the other when a
        // swing hits.
        player->hitImpulseSource =
            &scene().CreateObject("HitShake", &o.transform()).AddComponent<engine::CameraImpulseSource>();
        engine::SceneObject& dieCamera = scene().CreateObject("DieCamera", &o.transform());
        // Off to begin with, so a test can see death turn it on and rebirth turn it off.
        dieCamera.SetActive(false);
        player->dieCamera = &dieCamera;

        engine::SceneObject& speech = scene().CreateObject("Speech", &o.transform());
        ui = &speech.AddComponent<game::PlayerUI>();
        ui->playerDialogueText = &speech.AddComponent<engine::ui::Text>();
        auto& speechAnim = speech.AddComponent<engine::Animator>();
        auto show = std::make_shared<engine::AnimatorController>();
        show->animationClips = {{game::PlayerUI::kShowState, kSpeechSeconds}};
        speechAnim.runtimeAnimatorController = show;
        ui->playerDialogueTextAnim = &speechAnim;
        ui->talkAuio.audioClip = Clip("talk");
        player->playerUI = ui;
        gm->playerActor = player;
        return *player;
    }

    // The start-up's steps for the player: its values, the bag, the player itself.
    void Start() {
        game::RunStartup(
            *gm, {game::StartupStep::PlayerValues, game::StartupStep::Bag, game::StartupStep::Player});
    }
    // A new player started, its templates loaded: the state of a run once play is under way.
    game::PlayerActor& StartedPlayer(int steps = 3) {
        MakePlayer(steps);
        Start();
        Frame();
        return *player;
    }
    // The next run of the program with a new player.
    void NextRun() {
        NewScene();
        StartedPlayer();
    }

    game::ToolObject* Tool(game::EquipCellType slot) const { return player->GetEquipOnPlayerEquiping(slot); }
    std::shared_ptr<const game::BagItemConfig> Item(const std::string& id) const {
        return gm->bagSystem->GetItemConfigById(id);
    }
    // The record as stored.
    std::shared_ptr<game::PlayerSaveData> Stored() const {
        // Loaded from the store on each call, so it shows what was saved and not what the player
        // holds in memory; null before the first save.
        return game::SaveManager::LoadObject<game::PlayerSaveData>("Player", "Data");
    }
    static std::string EquipText(const game::EquipSaveMap& equips) {
        std::string out;
        equips.ForEach([&out](const std::string& slot, const std::string& id) {
            // Keeps the map's order, which the tests compare: "盔甲槽:旧卫衣,武器槽:骨刀". An empty map gives
            // an empty text.
            out += (out.empty() ? "" : ",") + slot + ":" + id;
        });
        return out;
    }
    // Counts tools in the whole scene, so one that was loaded but not put in a slot would show up.
    std::size_t ToolCount() { return scene().FindObjectsOfType<game::ToolObject>().size(); }

    // An enemy that can be hit, standing at `at` on the hit layer.
    TestTarget& MakeTarget(engine::Vector3 at) {
        engine::SceneObject& o = scene().CreateObject("Target");
        o.SetLayer(kHitLayer);
        o.transform().SetPosition(at);
        o.AddComponent<engine::SphereCollider>().radius = 0.1f;
        auto& v = o.AddComponent<game::ActorValue>();
        v.group = game::Group::Enemy;
        // Far more than the swings of a test take: three at 20 leave 940.
        v.maxHealth = 1000;
        auto& target = o.AddComponent<TestTarget>();
        target.actorValue = &v;
        // After the maximum and actorValue are set, as the health is taken from them.
        target.Init();
        return target;
    }

    engine::Keyboard& Keys() const { return *engine::Keyboard::current(); }
    // A particle system that plays only when asked.
    static engine::ParticleSystem& Effect(engine::SceneObject& o) {
        // With the object switched off while the component is added, playOnAwake is already false
        // when it wakes; otherwise the system could play once and spoil the play counts.
        o.SetActive(false);
        auto& particles = o.AddComponent<engine::ParticleSystem>();
        particles.playOnAwake = false;
        o.SetActive(true);
        return particles;
    }
    // A key held for one frame: pressed for the next frame, released for the one after (so two taps
    // need a frame between them).
    void Tap(engine::Key key) {
        Keys().key(key).Press();
        Frame();
        Keys().key(key).Release();
    }

    FakeFade* fade = nullptr;
    FakeEnemies* enemies = nullptr;
    std::shared_ptr<FakeSaveBuilds> saveBuilds;
    FakeDayNight* dayNight = nullptr;
    game::PlayerActor* player = nullptr;
    game::PlayerController* controller = nullptr;
    game::PlayerValue* value = nullptr;
    game::PlayerUI* ui = nullptr;
    engine::CharacterController* mover = nullptr;
    engine::Animator* anim = nullptr;

private:
    static std::shared_ptr<engine::TextAsset> Language() {
        std::string json = "[";
        // The keys go in unescaped, so none may hold a quote or a backslash. The comma is left out
        // only while the text is still the lone opening bracket. A key "a" becomes
        // {"key":"a","cn":"cn:a"}, and the "cn:" is how the death test recognises a translated
        // line.
        for (const std::string& key : game::PlayerActor::RebirthLines())
            json += (json.size() > 1 ? "," : "") + std::string("{\"key\":\"") + key +
                    "\",\"cn\":\"cn:" + key + "\"}";
        return std::make_shared<engine::TextAsset>("lang", json + "]");
    }
    static void RegisterTemplates() {
        // A template is an object with a ToolObject, which the behaviour callback finishes. The
        // name is the template's own: once worn, the tool carries the item's id.
        const auto make = [](const std::string& address, const std::string& name, auto behaviour) {
            engine::Assets::Register(address, engine::Prototype::Make(name, [&](engine::SceneObject& o) {
                                         auto& tool = o.AddComponent<game::ToolObject>();
                                         behaviour(o, tool);
                                     }));
        };
        const auto none = [](engine::SceneObject&, game::ToolObject&) {};
        make(game::PlayerActor::kEmptyTemplate, "ToolObject_无效果", none);
        for (const char* id : {"旧卫衣", "旧木刀", "骨刀"})
            make(std::string("Tool/") + id, std::string("ToolObject_") + id, none);
        make("Tool/昼夜魔戒", "ToolObject_昼夜魔戒", [](engine::SceneObject& o, game::ToolObject& tool) {
            tool.toolBehaviorBase = &o.AddComponent<game::ToolBehavior_DayNightRing>();
        });
        make("Tool/粉魅血坠", "ToolObject_粉魅血坠", [](engine::SceneObject& o, game::ToolObject& tool) {
            tool.toolBehaviorBase = &o.AddComponent<game::ToolBehavior_BloodPendant>();
        });
    }
};

}  // namespace playertest
