/*
 * Runs the save point's menu: sleeping, teleporting and the way into crafting. The menu opens for
 * one save point and pauses the game; the button group and the teleport list replace each other
 * with tweens. Sleep and teleport do their work in a callback once the screen is covered, and
 * fading_ refuses further actions until then. A teleport closes the panel on the way, so its last
 * step, Arrive, works from copied names alone and resumes play.
 */
#include "game/screens/SaveBuildPanel.h"

#include <climits>
#include <memory>

#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "game/actors/EnemyManagerBase.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/PlayerController.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/screens/BuildEquipPanel.h"
#include "game/screens/PanelTweens.h"
#include "game/screens/ScreenFade.h"
#include "game/screens/UIItemRows.h"
#include "game/world/LevelPlayer.h"
#include "game/world/SaveBuildManager.h"

namespace game {

// Counts teleports in a row that end at the save point they started from. It is static because
// each such teleport closes the panel, and the count must outlive it.
int SaveBuildPanel::localteltportCount = 0;

namespace {

const engine::RegisteredReset kReset{[] { SaveBuildPanel::localteltportCount = 0; }};

using engine::Ease;
using engine::TweenPtr;
using engine::ui::RectTransform;
using namespace paneltweens;

constexpr float kFullHeal = 9999999;

// any_cast needs the exact type, so a Handle and a raw pointer are tried separately. No argument,
// another type such as a string, or a handle whose save point is gone all give null.
SaveBuild* SaveBuildOf(const PanelArgs& args) {
    if (args.empty()) return nullptr;
    if (const auto* h = std::any_cast<engine::Handle<SaveBuild>>(&args.front())) return h->Get();
    if (const auto* p = std::any_cast<SaveBuild*>(&args.front())) return *p;
    return nullptr;
}

// Full health and every enemy but the bosses back: what sleeping and teleporting have in common.
void Refresh() {
    if (PlayerActor* player = LevelPlayer::Actor()) player->AddHp(kFullHeal);
    if (EnemyManagerBase* enemies = GM::ins ? GM::ins->enemyManager.Get() : nullptr)
        enemies->RebirthAllEnemy();
}

// Prefers the manager this panel holds and falls back to the GM's one; the result may still be
// null.
UIManager* Manager(const engine::Handle<UIManager>& kept) {
    if (UIManager* m = kept.Get()) return m;
    return GM::ins ? GM::ins->uiManager.Get() : nullptr;
}

}  // namespace

// The save point is checked before the pause, so a refused opening never reaches the change to
// GameState::Pause, which would need a matching resume.
void SaveBuildPanel::Show(bool isFirstOpen, const PanelArgs& args) {
    UIPanelBase::Show(isFirstOpen, args);
    saveBuild = SaveBuildOf(args);
    if (!saveBuild) {
        engine::Log::Error("SaveBuildPanel: opened without a save point; it closes");
        RealClose(true);
        return;
    }
    ShowTween(ShowTweenType::UpDownMove);
    if (GM::ins) GM::ins->ChangeGameState(GameState::Pause);
    if (buildName) buildName->text = Mutilang::Get(saveBuild->buildName());
    ShowButtons();
    RefreshCreatTag();
}

// Back works in steps: it is refused while the screen is being covered, then closes the teleport
// list if that is showing, and only then closes the menu and resumes play. From the open list, it
// takes two calls to leave.
void SaveBuildPanel::Close() {
    if (fading_) {
        engine::Log::Info("SaveBuildPanel: back refused, the screen is still being covered");
        return;
    }
    if (isShowingTrnasport) {
        CloseTransport();
        return;
    }
    UIPanelBase::Close();
    CloseTween(ShowTweenType::UpDownMove, true);
    if (GM::ins) GM::ins->ChangeGameState(GameState::Gaming);
}

// Sleeping leaves the menu open and the game paused. The callback holds a handle, not `this`, so
// healing, enemy rebirth and uncovering still happen if the panel has gone meanwhile.
void SaveBuildPanel::Sleep() {
    if (fading_) {
        engine::Log::Info("SaveBuildPanel: sleep refused, the screen is still being covered");
        return;
    }
    fading_ = true;
    const engine::Handle<SaveBuildPanel> self(this);
    CoverScreen([self] {
        Refresh();
        if (SaveBuildPanel* panel = self.Get()) {
            panel->sleepAudio.Play();
            panel->fading_ = false;
        }
        UncoverScreenLater(kUncoverDelay, {});
    });
}

// Both names are copied before the cover, because the save point and the panel may be gone when
// they are needed. fading_ is not cleared here, since the covered step closes the panel for good.
void SaveBuildPanel::OnClickTransport(SaveBuild& build) {
    if (fading_) {
        engine::Log::Info("SaveBuildPanel: teleport refused, the screen is still being covered");
        return;
    }
    fading_ = true;
    const std::string target = build.buildName();
    const std::string openedAt = saveBuild ? saveBuild->buildName() : std::string();
    engine::Log::Info("传送到" + target);
    const engine::Handle<SaveBuild> to(&build);
    const engine::Handle<SaveBuildPanel> self(this);
    // The panel is destroyed before the sound ends, so the sound plays from a copy that the
    // arrival keeps.
    auto arrivalSound = std::make_shared<AudioObject>(teleportAudio);
    CoverScreen([to, self, target, openedAt, arrivalSound] {
        Refresh();
        // A save point lost during the cover skips only the move and the saving of the last save
        // point; the steps below still run, so the screen is uncovered and play resumes.
        if (const SaveBuild* point = to.Get()) {
            if (PlayerController* controller = LevelPlayer::Controller())
                controller->SetPosition(point->GetPlayerTransportPoint());
            if (PlayerActor* player = LevelPlayer::Actor()) player->SaveLastInteractiveSaveBuild(target);
        } else {
            engine::Log::Error("SaveBuildPanel: the save point " + target + " is gone; no teleport");
        }
        arrivalSound->Play();
        if (SaveBuildPanel* panel = self.Get()) panel->RealClose(true);
        UncoverScreenLater(kUncoverDelay, [target, openedAt, arrivalSound] { Arrive(target, openedAt); });
    });
}

// Resumes play first, whatever the destination. Teleporting to another save point resets the
// count, so the remarks start over.
void SaveBuildPanel::Arrive(const std::string& target, const std::string& openedAt) {
    if (GM::ins) GM::ins->ChangeGameState(GameState::Gaming);
    if (target != openedAt) {
        localteltportCount = 0;
        return;
    }
    engine::Log::Info("传送到同一个地点" + target);
    static const char* const kRemarks[][2] = {
        {"诶?传送到原地吗", "行吧行吧"},
        {"喂!打游戏的", "为什么你又传送到原地?"},
        {"喂!打游戏的", "你是迷路了吗?"},
    };
    // Counts 0, 1 and 2 pick the three pairs of remarks in turn; from the fourth repeat on nothing
    // is said. The lower bound matters because the count is a public static that other code can
    // write.
    if (localteltportCount >= 0 && localteltportCount < 3) {
        const auto& pair = kRemarks[localteltportCount];
        LevelPlayer::Say(Mutilang::Get(pair[0]), true, -1);
        LevelPlayer::Say(Mutilang::Get(pair[1]), false, -1);
    }
    // Stops at INT_MAX, as one more step would overflow a signed int.
    if (localteltportCount < INT_MAX) ++localteltportCount;
}

// Restart comes before the starting pose is set, so a closing tween still running cannot go on
// shrinking the list. The list then grows from scale 0.2 and turns from 30 degrees to 0. Without a
// save point manager it opens with no rows filled in.
void SaveBuildPanel::ShowTransport() {
    isShowingTrnasport = true;
    if (RectTransform* list = transpotParent.Get()) {
        Restart(transportTweens_);
        list->gameObject().SetActive(true);
        list->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
        transportTweens_.push_back(ScaleTo(*list, 1, 0.8f, Ease::OutElastic));
        list->transform().SetLocalEulerAngles({0, 0, 30});
        transportTweens_.push_back(TurnZ(*list, 0, 0.8f, Ease::OutElastic));
    }
    HideButtons();
    const SaveBuildManager* points = GM::ins ? SaveBuildManager::Of(*GM::ins) : nullptr;
    if (!points) return;
    const std::vector<SaveBuild*> active = points->GetAllActiveSaveBuild();
    for (std::size_t i = 0; i < active.size(); ++i) {
        CommonUIItem* row = GetOrCreatRow(transportItems, static_cast<int>(i));
        if (!row) return;
        const std::string name = active[i]->buildName();
        // Rows are named after their save points, so a script can pick one.
        row->gameObject().SetName(name);
        row->gameObject().SetActive(true);
        if (!row->tmps.empty() && row->tmps[0]) row->tmps[0]->text = Mutilang::Get(name);
        if (row->buttons.empty() || !row->buttons[0]) continue;
        auto& click = row->buttons[0]->onClick;
        // Rows are kept and reused between openings, so the old listener must go; otherwise a
        // click would also call the save point the row stood for before.
        click.RemoveAllListeners();
        const engine::Handle<SaveBuild> point(active[i]);
        // The save point is looked up at the click, so a row whose save point has since been
        // destroyed does nothing.
        click.AddListener(*this, [this, point] {
            if (SaveBuild* build = point.Get()) OnClickTransport(*build);
        });
    }
}

// The flag drops at once, so a further back during the 0.3 s shrink closes the whole menu. The
// list object is switched off only when the scale tween completes, which keeps the shrink visible.
void SaveBuildPanel::CloseTransport() {
    isShowingTrnasport = false;
    if (RectTransform* list = transpotParent.Get()) {
        Restart(transportTweens_);
        transportTweens_.push_back(TurnZ(*list, 30, 0.3f, Ease::Linear));
        TweenPtr scale = ScaleTo(*list, 0, 0.3f, Ease::Linear);
        const engine::Handle<RectTransform> kept(list);
        scale->OnComplete([kept] {
            if (RectTransform* l = kept.Get()) l->gameObject().SetActive(false);
        });
        transportTweens_.push_back(scale);
    }
    ShowButtons();
}

void SaveBuildPanel::OpenEquipBuildPanel() {
    if (UIManager* manager = Manager(uiManager)) manager->ShowUIPanel(BuildEquipPanel::kPanelName, {}, {});
}

void SaveBuildPanel::RefreshCreatTag() {
    if (engine::SceneObject* tag = canCreatWeaponTag.Get())
        tag->SetActive(BuildEquipPanel::IsHaveCanCreatTag("装备"));
}

// Used at the first show and when the teleport list closes. Alpha goes back to 1 because
// HideButtons fades it to 0.
void SaveBuildPanel::ShowButtons() {
    RectTransform* group = buttonParent.Get();
    if (!group) return;
    Restart(buttonTweens_);
    group->gameObject().SetActive(true);
    if (buttonParentCanvasGroup) buttonParentCanvasGroup->SetAlpha(1);
    // The start angle is set before the tween is made. ZAngle reads it as -70 even if the engine
    // reports 290, so the group turns 70 degrees to 0 and not the long way round.
    group->transform().SetLocalEulerAngles({0, 0, -70});
    buttonTweens_.push_back(TurnZ(*group, 0, 0.8f, Ease::OutElastic));
    group->transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    buttonTweens_.push_back(ScaleTo(*group, 1, 0.8f, Ease::OutElastic));
}

// The fade ends at 0.2 s, before the 0.3 s shrink, so the group is invisible for the last third.
// The object stays active, at scale 0.
void SaveBuildPanel::HideButtons() {
    RectTransform* group = buttonParent.Get();
    if (!group) return;
    Restart(buttonTweens_);
    buttonTweens_.push_back(TurnZ(*group, -70, 0.3f, Ease::Linear));
    buttonTweens_.push_back(ScaleTo(*group, 0, 0.3f, Ease::Linear));
    if (engine::ui::CanvasGroup* fade = buttonParentCanvasGroup.Get())
        buttonTweens_.push_back(FadeTo(*fade, 0, 0.2f, Ease::Linear));
}

// The save point travels as a Handle, one of the two argument types SaveBuildOf accepts; a
// different type here would make the panel close at once.
void SaveBuildPanelOpening::Show(SaveBuild& build) {
    UIManager* manager = GM::ins ? GM::ins->uiManager.Get() : nullptr;
    if (!manager) {
        engine::Log::Error("no panel manager to open " + SaveBuildPanel::kPanelName);
        return;
    }
    manager->ShowUIPanel(SaveBuildPanel::kPanelName, {}, {engine::Handle<SaveBuild>(&build)});
}

}  // namespace game
