#pragma once
// A small world for the save point's panels: the level objects' world (the player, its bag on a table
// with recipes, the save points "初始之地", "东营地" and the inactive-until-used "洞穴") with the game's
// interface (its event system fed by hand), the panels' real templates, a fade that covers and uncovers after
// a set number of frames, and an enemy manager that counts revivals. Frames are 1/64 s.

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "engine/input/InputDevice.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FadeInPanelBase.h"
#include "game/screens/BuildEquipPanel.h"
#include "game/screens/PanelTemplates.h"
#include "game/screens/SaveBuildPanel.h"
#include "game/ui/UIManager.h"
#include "game/world/SaveBuild.h"
#include "tests/world/WorldFixture.h"

namespace savepointtest {

using namespace engine;

// Covers and uncovers on the `frames`-th frame after the one it is asked in (0: at once, inside the
// call), recording "cover" and "uncover" when it calls back.
class TestFade : public game::FadeInPanelBase {
public:
    static constexpr bool kUpdates = true;
    int frames = 0;
    testsupport::Recorder* rec = nullptr;
    bool covered = false;

    void FadeOut(OwnedFn<void()> callback) override { Ask(true, std::move(callback)); }
    void FadeIn(OwnedFn<void()> callback) override { Ask(false, std::move(callback)); }

protected:
    void Update() override {
        while (!pending_.empty() && Time::frameCount() >= pending_.front().due) {
            Pending done = std::move(pending_.front());
            pending_.pop_front();
            Finish(done);
        }
    }

private:
    struct Pending {
        bool cover;
        OwnedFn<void()> callback;
        std::uint64_t due;
    };
    void Ask(bool cover, OwnedFn<void()> callback) {
        Pending p{cover, std::move(callback), Time::frameCount() + static_cast<std::uint64_t>(frames)};
        if (frames <= 0)
            Finish(p);
        else
            pending_.push_back(std::move(p));
    }
    void Finish(Pending& p) {
        covered = p.cover;
        if (rec) rec->Add(p.cover ? "cover" : "uncover");
        p.callback();
    }
    std::deque<Pending> pending_;
};

class CountingEnemies : public game::EnemyManagerBase {
public:
    int rebirths = 0;
    void RebirthAllEnemy() override { ++rebirths; }
    bool IsRegistered(const Component&) const override { return false; }
};

inline constexpr const char* kItemTable = R"([
    {"id": "旧卫衣", "itemType": 1, "tag": "装备,防具"},
    {"id": "旧木刀", "itemType": 1, "tag": "装备,武器"},
    {"id": "旧戒指", "itemType": 1, "tag": "装备,饰品"},
    {"id": "骨刀", "itemType": 1, "tag": "装备,武器", "buildItem": {"兽骨": 3}},
    {"id": "石甲", "itemType": 1, "tag": "装备,防具", "buildItem": {"日光石": 2, "兽骨": 1}},
    {"id": "空配方", "itemType": 1, "tag": "装备,饰品", "buildItem": {}},
    {"id": "兽骨", "tag": "材料", "overlayCount": true, "dropFromIcon": "Sprites/夜晚的荒原"},
    {"id": "日光石", "tag": "材料", "overlayCount": true, "dropFromIcon": "Sprites/白天的石林", "dropTime": true}
])";

class SavePointTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        Screen::SetResolution(1920, 1080, false);
        Run([this](Scene& s) { Level(s); }, true, {}, true);
        manager = gameUi.manager;
        feed = gameUi.feed;
        Frame();  // the start: Gaming
        bag = &Bag();
    }

    void Level(Scene& s) {
        gm->usefulAssets.bagItemMap = std::make_shared<TextAsset>("items", kItemTable);
        const struct {
            const char* name;
            Vector3 at;
            int sortOrder;
        } kPoints[] = {{"初始之地", {0, 0, 0}, 0}, {"洞穴", {0, 0, 20}, 2}, {"东营地", {10, 0, 5}, 1}};
        for (const auto& p : kPoints) {
            SceneObject& o = s.CreateObject(p.name);
            o.transform().SetPosition(p.at);
            o.AddComponent<game::SaveBuild>().sortOrder = p.sortOrder;
        }
        fade = &s.CreateObject("FadeInPanel").AddComponent<TestFade>();
        fade->rec = &rec;
        gm->fadeInPanel = fade;
        enemies = &s.CreateObject("EnemyManager").AddComponent<CountingEnemies>();
        gm->enemyManager = enemies;

        game::UIManager::RegisterPanelTemplate(game::SaveBuildPanel::kPanelName,
                                               game::SaveBuildPanelTemplate);
        game::UIManager::RegisterPanelTemplate(game::BuildEquipPanel::kPanelName,
                                               game::BuildEquipPanelTemplate);
        gm->saveBuildPanel = std::make_shared<game::SaveBuildPanelOpening>();
    }

    game::SaveBuild& Point(const std::string& name) { return *SaveBuilds().allSaveBuild.at(name); }
    // Uses the save point as its trigger would and waits for the panel's template and its animations.
    game::SaveBuildPanel& UseSavePoint(const std::string& name) {
        Point(name).Interactive();
        Seconds(1);
        auto* panel = manager->GetUIPanel<game::SaveBuildPanel>("SaveBuildPanel");
        EXPECT_TRUE(panel && panel->IsOpen()) << "the save-point panel did not open";
        return *panel;
    }
    game::BuildEquipPanel* Crafting() const {
        return manager->GetUIPanel<game::BuildEquipPanel>("BuildEquipPanel");
    }

    // A touch at the centre of the widget at `path` below the panel, then its frame. The widget must
    // be there and shown.
    void Tap(game::UIPanelBase& panel, const std::string& path) {
        Transform* t = panel.transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        ASSERT_TRUE(t->gameObject().activeInHierarchy()) << path << " is hidden";
        const Vector3 at = ui::RectTransform::Of(t->gameObject()).WorldCenter();
        feed->Tap({at.x, at.y});
        Frame();
    }
    // Taps and lets the views' animations end.
    void TapAndSettle(game::UIPanelBase& panel, const std::string& path) {
        Tap(panel, path);
        Seconds(1);
    }
    void PressBack() {
        Keyboard::current()->key(Key::Escape).Press();
        Frame();
        Keyboard::current()->key(Key::Escape).Release();
        Seconds(1);
    }
    std::vector<std::string> Take() {
        auto taken = rec.Events();
        rec.Clear();
        return taken;
    }

    TestFade* fade = nullptr;
    CountingEnemies* enemies = nullptr;
    ui::UIInputFeed* feed = nullptr;
    game::UIManager* manager = nullptr;
    game::BagBase* bag = nullptr;
};

}  // namespace savepointtest
