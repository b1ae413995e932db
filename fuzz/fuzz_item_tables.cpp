// Feeds arbitrary text to the three item readers at once, as assets/Item/bagItemMap.json,
// assets/Item/itemConfig.json and assets/Task/taskMap.json could hold it: the bag's item table (with
// the player's value component reading the rows' value commands), the item counts' list and the task
// table. Each either reads, or refuses with a logged error (the bag's table by throwing, which
// start-up turns into its error); every row the bag keeps is found again by its id and tag.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/MemorySave.h"
#include "game/actors/PlayerValue.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"
#include "game/items/ItemManager.h"
#include "game/items/TaskManager.h"
#include "game/save/SaveManager.h"

namespace {

using fuzzing::Check;

using game::SaveManager;

class NoWearer : public game::ItemWearer {
public:
    // Nothing is worn here: the requests stay open, as while the templates load.
    void WearItem(std::shared_ptr<const game::BagItemConfig>, game::EquipCellType,
                  std::function<void()>) override {}
};

struct World {
    game::GM* gm = nullptr;
    game::PlayerValue* value = nullptr;
};

World& Scene() {
    static World* world = [] {
        auto* w = new World();
        engine::SceneManager::Register(1, "Fuzz", [w](engine::Scene& s) {
            w->gm = &s.CreateObject("GM").AddComponent<game::GM>();
            w->value = &s.CreateObject("player").AddComponent<game::PlayerValue>();
        });
        engine::SceneManager::LoadNow(1);
        w->value->Init();
        w->gm->usefulAssets.langAsset = std::make_shared<engine::TextAsset>("lang", "[]");
        return w;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture* log = new engine::LogCapture();
    World& world = Scene();
    log->Clear();
    SaveManager::Reset();
    SaveManager::saveMethod = std::make_shared<fuzzing::MemorySave>();
    SaveManager::Init();
    const auto table =
        std::make_shared<engine::TextAsset>("table", std::string(reinterpret_cast<const char*>(data), size));

    NoWearer wearer;
    game::BagSystem bag;
    bool read = true;
    try {
        bag.Init(table.get(), *world.value, wearer);
    } catch (const std::exception& e) {
        // A refused table ends the start-up with this message, so it must name the table.
        read = false;
        Check(std::string_view(e.what()).find("item table \"table\"") != std::string_view::npos,
              "a refused table is not named in its error");
    }
    if (read)
        for (const auto& row : bag.GetAllConfigByTag("all")) {
            Check(bag.GetItemConfigById(row->id) == row, "a kept row is not found by its id");
            (void)game::BagSystem::GetItemTypeName(row->itemType);
        }

    world.gm->usefulAssets.itemConfig = table;
    game::ItemManager items;
    items.Init();
    (void)items.GetItemConfig("旧木刀");

    game::TaskManager tasks;
    tasks.Init(table.get(), std::nullopt);
    (void)tasks.IsHaveCanGetRewardTask();
    (void)tasks.IsTaskPassed("kill");
    tasks.Init(table.get(), 1);
    return 0;
}
