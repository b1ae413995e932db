#pragma once
// The player's world of the player tests (a started player wearing the three starting items, the bag
// system with its "Bag") under the game's 1920 x 1080 interface (its event system fed by hand) with
// the bag and equipment panel templates. Item icons are sprites registered at "Icon/<id>". Frames are 1/64 s.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/BagPanel.h"
#include "game/screens/EquipPanel.h"
#include "game/screens/PanelTemplates.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISelectFrame.h"
#include "tests/actors/PlayerFixture.h"

namespace bagscreens {

using namespace engine;
using namespace engine::ui;
using game::BagPanel;
using game::EquipCellType;
using game::EquipPanel;
using game::GameState;
using game::ItemIcon;
using game::PanelArgs;
using Texts = std::vector<std::string>;

// The player tests' equipment (same templates) with a few consumables. Not every row may be sold.
inline constexpr const char* kTable = R"([
    {"id": "旧卫衣", "itemType": 1, "tag": "装备,防具", "valueStr": "maxHealth+20", "prefabPath": "Tool/旧卫衣",
     "iconPath": "Icon/旧卫衣"},
    {"id": "旧木刀", "itemType": 1, "tag": "装备,武器", "valueStr": "damage+10", "prefabPath": "Tool/旧木刀",
     "iconPath": "Icon/旧木刀"},
    {"id": "旧戒指", "itemType": 1, "tag": "装备,饰品", "iconPath": "Icon/旧戒指"},
    {"id": "骨刀", "itemType": 1, "tag": "装备,武器", "valueStr": "damage+20", "prefabPath": "Tool/骨刀",
     "iconPath": "Icon/骨刀", "canSell": true},
    {"id": "苹果", "tag": "食物", "overlayCount": true, "iconPath": "Icon/苹果", "canSell": true},
    {"id": "药水", "tag": "药", "overlayCount": true, "iconPath": "Icon/药水"},
    {"id": "绷带", "tag": "药", "iconPath": "Icon/绷带", "canSell": true}
])";
inline const Texts kIconIds = {"旧卫衣", "旧木刀", "旧戒指", "骨刀", "苹果", "药水", "绷带"};

class BagScreensTest : public playertest::PlayerTest {
protected:
    void SetUp() override {
        Screen::SetResolution(1920, 1080, false);
        gm->usefulAssets.bagItemMap = std::make_shared<TextAsset>("items", kTable);
        gm->usefulAssets.buttonClickClose.audioClip = playertest::Clip("close");
        gm->usefulAssets.buttonSelect.audioClip = playertest::Clip("select");
        BuildInterface();
        for (const std::string& id : kIconIds) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = id;
            Assets::Register<Sprite>("Icon/" + id, sprite);
        }
        game::UIManager::RegisterPanelTemplate(game::BagPanel::kPanelName, game::BagPanelTemplate);
        game::UIManager::RegisterPanelTemplate(game::EquipPanel::kPanelName, game::EquipPanelTemplate);
        StartedPlayer();
        game::RunStartup(*gm, {game::StartupStep::AssetsAndPanels});
        Frame();
    }

    // The game's interface, built into the live scene as the level would hold it.
    void BuildInterface() {
        gameUi = game::BuildInterface(scene(), *gm, {.handFed = true});
        events = gameUi.events;
        feed = gameUi.feed;
        manager = gameUi.manager;
    }

    game::BagBase& Bag() const { return *gm->bagSystem->GetContainer("Bag"); }

    BagPanel& OpenBag(PanelArgs args = {}) { return Open<BagPanel>(BagPanel::kPanelName, std::move(args)); }
    EquipPanel& OpenEquip() { return Open<EquipPanel>(EquipPanel::kPanelName); }

    // One step of keyboard or gamepad navigation.
    void Navigate(Vector2 direction) {
        feed->SetNavigate(direction);
        Frame();
        feed->SetNavigate({});
        Frame();
    }
    void Submit() {
        feed->PressSubmit();
        Frame();
    }
    void PressEscape() { PressKey(Key::Escape); }
    SceneObject* Selected() const { return events->currentSelectedGameObject(); }
    static SceneObject* ButtonOf(const ItemIcon& icon) {
        return icon.button ? &icon.button->gameObject() : nullptr;
    }

    // The cells on show as "name count", in grid order.
    static Texts ShownCells(const BagPanel& panel) {
        Texts out;
        for (const auto& icon : panel.itemIcons)
            if (icon && icon->gameObject().activeSelf())
                out.push_back(icon->nameText->text + " " + icon->count->text);
        return out;
    }
    // The ids of the cells listed now.
    static Texts ListedIds(const BagPanel& panel) {
        Texts out;
        for (const auto& cell : panel.bagCellDatas) out.push_back(cell.itemId);
        return out;
    }

    EventSystem* events = nullptr;
    UIInputFeed* feed = nullptr;
    game::UIManager* manager = nullptr;
};

}  // namespace bagscreens
