#pragma once
// Level objects in a small world: a game manager whose start-up makes what the level objects use
// (audio, the save store, the world state, the save points, the player with the bag of a small item
// table), the day/night state, the on-screen interact button, and the object "Player" with a character
// mover, the player actor, its controller and its speech line.
// Each Run is one run of the program on the test's data folder.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputDevice.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/actors/EnemyManagerBase.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/actors/PlayerUI.h"
#include "game/actors/PlayerValue.h"
#include "game/actors/ToolObject.h"
#include "game/core/GM.h"
#include "game/core/InputPanelBase.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"
#include "game/save/MapSaveData.h"
#include "game/save/SaveManager.h"
#include "game/world/InteractiveObject.h"
#include "game/world/SaveBuildManager.h"
#include "game/world/SceneSetup.h"
#include "tests/support/game/GameTest.h"

namespace worldtest {

// What the player said.
struct Line {
    std::string msg;
    bool clearLast = false;
    float dontSayTime = 0;
    bool operator==(const Line&) const = default;
};

// The player's speech line, which also records every line it is asked to say.
class RecordingSpeech : public game::PlayerUI {
public:
    std::vector<Line> lines;
    void ShowPlayerDialogue(std::string msg, bool clearLast, float dontSayTime,
                            engine::OwnedFn<void()> callBack) override {
        lines.push_back({msg, clearLast, dontSayTime});
        game::PlayerUI::ShowPlayerDialogue(std::move(msg), clearLast, dontSayTime, std::move(callBack));
    }
};

// The on-screen controls: only the interact button, shown while something is in reach.
class ButtonPanel : public game::InputPanelBase {};

// The enemy manager as the day/night objects ask it.
class FakeEnemyManager : public game::EnemyManagerBase {
public:
    std::vector<engine::Handle<engine::Component>> registered;
    void RebirthAllEnemy() override {}
    bool IsRegistered(const engine::Component& actor) const override {
        for (const auto& h : registered)
            if (h.Get() == &actor) return true;
        return false;
    }
};

inline constexpr const char* kItemTable = R"([
    {"id": "旧卫衣", "itemType": 1, "tag": "装备"},
    {"id": "旧木刀", "itemType": 1, "tag": "装备"},
    {"id": "旧戒指", "itemType": 1, "tag": "装备"},
    {"id": "西侧钥匙", "tag": "钥匙", "overlayCount": true}
])";
inline constexpr const char* kLanguage = R"([{"key": "ItemName_西侧钥匙", "cn": "西侧的钥匙"}])";

// The start-up steps the level objects rely on.
inline const game::StartupSteps kWorldSteps{game::StartupStep::PoolsAndAudio, game::StartupStep::SaveStore,
                                            game::StartupStep::OwnerFlags,    game::StartupStep::SavePoints,
                                            game::StartupStep::PlayerValues,  game::StartupStep::Bag,
                                            game::StartupStep::Player,        game::StartupStep::WorldState};

class WorldTest : public testsupport::GameTest {
protected:
    // One run: the manager, the day/night state, the player at `playerAt`, and what `level` adds. The
    // scene is live but no frame has run: the level objects start on the first frame.
    // With `interface`, the game's interface too (see GameTest).
    engine::Scene& Run(const std::function<void(engine::Scene&)>& level, bool day = true,
                       engine::Vector3 playerAt = {0, 0, 0}, bool interface = false) {
        RegisterEmptyEquipmentTemplate();
        const game::StartupSteps steps =
            interface ? kWorldSteps.With({game::StartupStep::AssetsAndPanels}) : kWorldSteps;
        return StartRun({.steps = steps, .interface = interface}, [&](engine::Scene& s) {
            gm->usefulAssets.bagItemMap = std::make_shared<engine::TextAsset>("items", kItemTable);
            gm->usefulAssets.langAsset = std::make_shared<engine::TextAsset>("lang", kLanguage);
            setup = &s.CreateObject("SceneSetup").AddComponent<game::SceneSetup>();
            setup->isDay = day;
            gm->sceneSetup = setup;

            engine::SceneObject& p = s.CreateObject("Player");
            p.transform().SetPosition(playerAt);
            // The mover is the player's reach; the controller is given none, so it never moves the
            // player itself and the tests place it.
            mover = &p.AddComponent<engine::CharacterController>();
            auto& value = p.AddComponent<game::PlayerValue>();
            value.maxHealth = 100;
            player = &p.AddComponent<game::PlayerActor>();
            controller = &p.AddComponent<game::PlayerController>();
            player->actorValue = &value;
            player->actorController = controller;
            speech = &s.CreateObject("Speech", &p.transform()).AddComponent<RecordingSpeech>();
            player->playerUI = speech;
            gm->playerActor = player;
            auto& panel = s.CreateObject("InputPanel").AddComponent<ButtonPanel>();
            interactButton = &s.CreateObject("InteractiveButton");
            interactButton->SetActive(false);
            panel.interactiveButton = interactButton;
            gm->inputPanel = &panel;
            if (level) level(s);
        });
    }

    // Whether the stored world state holds the scene item `id`.
    static bool StoredItem(const std::string& id) {
        const auto stored = game::SaveManager::Load("MapSaveData", "data");
        return stored.is_object() && stored["sceneItemSaveData"].contains(id);
    }
    // A trigger box of `size` on `object`.
    static engine::BoxCollider& Trigger(engine::SceneObject& object, engine::Vector3 size = {2, 2, 2}) {
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        return box;
    }
    // Puts the player at `at` and lets the physics see it.
    void PlacePlayer(engine::Vector3 at) {
        player->transform().SetPosition(at);
        Frames(3);
    }
    // Switches day and night and lets the switch end.
    void SwitchTo(bool day) {
        setup->ChangeDay(day, 0.1f);
        Frames(16);
    }
    game::BagBase& Bag() { return *gm->bagSystem->GetContainer("Bag"); }
    game::SaveBuildManager& SaveBuilds() { return *game::SaveBuildManager::Of(*gm); }

    // The interact action, pressed for one frame: the controller uses the object in reach.
    void Use() {
        engine::Keyboard::current()->key(engine::Key::E).Press();
        Frame();
        engine::Keyboard::current()->key(engine::Key::E).Release();
    }
    bool InReach() const { return controller->currentInteractiveObj.Get() != nullptr; }
    std::vector<Line>& Lines() { return speech->lines; }
    // The last save point as the player's record holds it.
    static std::string StoredLastSaveBuild() {
        auto j = game::SaveManager::Load("Player", "Data");
        return j.is_object() ? j.value("lastInteractiveSaveBuild", "") : "";
    }

    game::SceneSetup* setup = nullptr;
    engine::CharacterController* mover = nullptr;
    game::PlayerActor* player = nullptr;
    game::PlayerController* controller = nullptr;
    RecordingSpeech* speech = nullptr;
    engine::SceneObject* interactButton = nullptr;
};

}  // namespace worldtest
