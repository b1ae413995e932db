#pragma once
// A scene with a game manager and the player's value component, a clean save store on the test's data
// folder, a small item table and language table, and a stand-in for the player who wears the items.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "game/actors/PlayerValue.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"
#include "game/save/SaveManager.h"
#include "tests/support/TestWorld.h"

namespace bagtest {

class FakeWearer : public game::ItemWearer {
public:
    std::vector<std::pair<std::string, game::EquipCellType>> requests;  // item id, slot
    std::vector<std::function<void()>> unsettled;                       // in request order
    void WearItem(std::shared_ptr<const game::BagItemConfig> config, game::EquipCellType slot,
                  std::function<void()> settled) override {
        requests.emplace_back(config ? config->id : "(none)", slot);
        if (settled) unsettled.push_back(std::move(settled));
    }
    // Ends every request made so far, as the wearer's later frame does.
    void SettleAll() {
        auto calls = std::move(unsettled);
        unsettled.clear();
        for (auto& call : calls) call();
    }
};

inline constexpr const char* kTable = R"([
    {"id": "旧卫衣", "itemType": 1, "tag": "装备,防具", "valueStr": "maxHealth+20"},
    {"id": "旧木刀", "itemType": 1, "tag": "装备,武器", "valueStr": "damage+10"},
    {"id": "旧戒指", "itemType": 1, "tag": "装备,饰品"},
    {"id": "骨", "tag": "材料", "overlayCount": true},
    {"id": "石", "tag": "材料", "overlayCount": true},
    {"id": "骨刀", "itemType": 1, "tag": "装备,武器", "buildItem": {"骨": 3, "石": 1}},
    {"id": "空方", "buildItem": {}},
    {"id": "无标签"}
])";

class BagTest : public testsupport::EngineTest {
protected:
    BagTest() {
        LoadScene([this](engine::Scene& s) {
            gm = &s.CreateObject("GM").AddComponent<game::GM>();
            value = &s.CreateObject("player").AddComponent<game::PlayerValue>();
        });
        value->Init();
        game::SaveManager::Init();
    }

    // A first or later run of the bag system over what is stored, with the item table `table`.
    game::BagSystem& Start(const std::string& table = kTable) {
        tableAsset = std::make_shared<engine::TextAsset>("items", table);
        return StartWith(tableAsset.get());
    }
    game::BagSystem& StartWith(const engine::TextAsset* table) {
        gm->bagSystem = std::make_shared<game::BagSystem>();
        gm->bagSystem->Init(table, *value, wearer);
        return *gm->bagSystem;
    }
    // The next run of the program: the store reads everything back and the bag system starts again.
    game::BagSystem& Restart() {
        game::SaveManager::Reset();
        game::SaveManager::Init();
        wearer.requests.clear();
        const std::string table = tableAsset->text;
        return Start(table);
    }
    game::BagBase& Bag() { return *gm->bagSystem->GetContainer("Bag"); }
    // The cells of a container as "id:count" texts, in order.
    static std::vector<std::string> CellTexts(const game::BagBase& bag) {
        std::vector<std::string> out;
        for (const auto& c : bag.saveData.itemList) out.push_back(c.itemId + ":" + std::to_string(c.count));
        return out;
    }
    void Language(const std::string& json) {
        gm->usefulAssets.langAsset = std::make_shared<engine::TextAsset>("lang", json);
        game::Mutilang::ClearCache();
    }

    game::GM* gm = nullptr;
    game::PlayerValue* value = nullptr;
    FakeWearer wearer;
    std::shared_ptr<engine::TextAsset> tableAsset;
};

}  // namespace bagtest
