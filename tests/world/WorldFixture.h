#pragma once
// Level objects in a small world: a game manager whose start-up makes what the level objects use
// (audio, the save store, the world state, the bag with a small item table, the save points), the
// day/night state, and the object "Player" with a character mover and a stand-in for the player actor.
// Each Run is one run of the program on the test's data folder.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/actors/EnemyRegistry.h"
#include "game/actors/PlayerValue.h"
#include "game/actors/WorldPlayer.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"
#include "game/items/ItemWearer.h"
#include "game/save/MapSaveData.h"
#include "game/save/SaveManager.h"
#include "game/world/InteractiveObject.h"
#include "game/world/SaveBuildManager.h"
#include "game/world/SceneSetup.h"
#include "tests/support/TestWorld.h"

namespace worldtest {

// What the player said.
struct Line {
    std::string msg;
    bool clearLast = false;
    float dontSayTime = 0;
    bool operator==(const Line&) const = default;
};

// The player actor as the level objects see it: it records what it is told and keeps the object in reach.
class FakePlayer : public engine::Component, public game::WorldPlayer, public game::ItemWearer {
public:
    std::vector<Line> lines;
    std::vector<std::string> reach;  // "enter" / "exit" calls, in order
    std::string lastSaveBuild;

    void ShowPlayerDialogue(const std::string& msg, bool clearLast, float dontSayTime,
                            engine::OwnedFn<void()>) override {
        lines.push_back({msg, clearLast, dontSayTime});
    }
    void EnterInteractiveObj(game::Interactable& obj) override {
        reach.push_back("enter");
        current = &obj;
        currentLife = engine::LifeOf(obj);
    }
    void OnExitInteractiveObj(game::Interactable& obj) override {
        reach.push_back("exit");
        if (current == &obj) current = nullptr;
    }
    // Kept where the player's record keeps it, so the next run reads it back.
    void SaveLastInteractiveSaveBuild(const std::string& name) override {
        lastSaveBuild = name;
        game::SaveManager::Save("Player", "Data", nlohmann::ordered_json{{"lastInteractiveSaveBuild", name}});
    }
    void AddEquip(std::shared_ptr<const game::BagItemConfig>, game::EquipCellType) override {}

    bool InReach() const { return current && engine::IsAlive(currentLife); }
    // The interact action: uses the object in reach.
    void Use() {
        if (InReach()) current->Interact();
    }
    static std::string StoredLastSaveBuild() {
        auto j = game::SaveManager::Load("Player", "Data");
        return j.is_object() ? j.value("lastInteractiveSaveBuild", "") : "";
    }

private:
    game::Interactable* current = nullptr;
    engine::LifeRef currentLife;
};

// The enemy manager as the day/night objects ask it.
class FakeEnemyManager : public engine::Component, public game::EnemyRegistry {
public:
    std::vector<engine::Handle<engine::Component>> registered;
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

// The start-up the level objects rely on, in the game's order.
class WorldBoot : public game::GameBoot {
public:
    void Awake(game::GM& gm) override {
        gm.poolManagerForClassList = std::make_unique<game::PoolManagerForClassList>();
        gm.poolManagerForClassList->Init();
        gm.audioManager = std::make_unique<game::AudioManager>();
        gm.audioManager->Init();
        game::SaveManager::Init();
        gm.hideHud = std::make_unique<game::MultiBool>();
        gm.hideInputCanvas = std::make_unique<game::MultiBool>();
        gm.saveBuildManager = std::make_shared<game::SaveBuildManager>();
        gm.saveBuildManager->Init();
        if (auto* player = dynamic_cast<FakePlayer*>(gm.playerActor.Get())) {
            auto* value = player->GetComponent<game::PlayerValue>();
            value->Init();
            gm.bagSystem = std::make_shared<game::BagSystem>();
            gm.bagSystem->Init(gm.usefulAssets.bagItemMap.get(), *value, *player);
        }
        gm.sceneSaveData = game::SaveManager::LoadObject<game::MapSaveData>("MapSaveData", "data");
        if (!gm.sceneSaveData) gm.sceneSaveData = std::make_shared<game::MapSaveData>();
    }
    void StartGame(game::GM& gm) override { gm.ChangeGameState(game::GameState::Gaming); }
};

class WorldTest : public testsupport::EngineTest {
protected:
    WorldTest() {
        game::SaveManager::Reset();
        game::Mutilang::ClearCache();
    }
    ~WorldTest() override {
        game::Mutilang::ClearCache();
        game::SaveManager::Reset();
    }

    // One run: the manager, the day/night state, the player at `playerAt`, and what `level` adds. The
    // scene is live but no frame has run: the level objects start on the first frame.
    engine::Scene& Run(const std::function<void(engine::Scene&)>& level, bool day = true,
                       engine::Vector3 playerAt = {0, 0, 0}) {
        game::SaveManager::Reset();
        game::Mutilang::ClearCache();
        return LoadScene([&](engine::Scene& s) {
            gm = &s.CreateObject("GM").AddComponent<game::GM>();
            gm->boot = std::make_shared<WorldBoot>();
            gm->usefulAssets.bagItemMap = std::make_shared<engine::TextAsset>("items", kItemTable);
            gm->usefulAssets.langAsset = std::make_shared<engine::TextAsset>("lang", kLanguage);
            setup = &s.CreateObject("SceneSetup").AddComponent<game::SceneSetup>();
            setup->isDay = day;
            gm->sceneSetup = setup;

            engine::SceneObject& p = s.CreateObject("Player");
            p.transform().SetPosition(playerAt);
            mover = &p.AddComponent<engine::CharacterController>();
            p.AddComponent<game::PlayerValue>();
            player = &p.AddComponent<FakePlayer>();
            gm->playerActor = player;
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

    game::GM* gm = nullptr;
    game::SceneSetup* setup = nullptr;
    engine::CharacterController* mover = nullptr;
    FakePlayer* player = nullptr;
};

}  // namespace worldtest
