/*
 * Keeps the play display in step with the game: Show subscribes to the player's hit and health
 * events and to setting changes, then applies health and setting once by hand, since the events
 * report only later changes. The health and setting handlers fetch the player or the settings anew
 * on each call.
 */
#include "game/screens/MainUI.h"

#include "game/actors/PlayerActor.h"
#include "game/core/GM.h"
#include "game/save/SettingData.h"
#include "game/world/SceneSetup.h"

namespace game {

namespace {

constexpr float kDayNightSwitchTime = 1;  // seconds

PlayerActor* Player() {
    return GM::ins ? GM::ins->playerActor.Get() : nullptr;
}

}  // namespace

void MainUI::Show(bool isFirstOpen, const PanelArgs& args) {
    UIPanelBase::Show(isFirstOpen, args);
    // Shown again, the display would otherwise hear every event twice.
    if (!subscribed_) {
        subscribed_ = true;
        if (PlayerActor* player = Player()) {
            player->OnHitEvent.Add(this, &MainUI::OnHit);
            player->OnHpChangeEvent.Add(this, &MainUI::OnHpChange);
        }
        if (GM::ins) GM::ins->OnSettingChange.Add(this, &MainUI::ApplyDayNightButtonSetting);
    }
    OnHpChange();
    ApplyDayNightButtonSetting();
}

void MainUI::Close() {
    UIPanelBase::Close();
}

// The frame's width follows the maximum health, while the fill is the share that is left: 30 of
// 120 fills 0.25 of the bar.
void MainUI::OnHpChange() {
    const PlayerActor* player = Player();
    const ActorValue* value = player ? player->actorValue.Get() : nullptr;
    if (!value) return;
    if (engine::ui::RectTransform* frame = hpBarParent.Get())
        frame->SetSizeDelta({value->maxHealth * kBarWidthPerHealth, frame->sizeDelta().y});
    // Without any maximum health the bar shows empty rather than a share of nothing.
    if (engine::ui::Image* bar = hpBar.Get())
        bar->SetFillAmount(value->maxHealth > 0 ? player->currentHealth / value->maxHealth : 0);
}

void MainUI::OnHit() {
    // Time 0 starts the state from its beginning, so a second hit during the flash restarts it.
    if (engine::Animator* anim = damageScreenAnim.Get()) anim->Play(kDamageScreenState, -1, 0);
}

void MainUI::ShowUIPanel(const std::string& panel) {
    if (UIManager* manager = uiManager.Get()) manager->ShowUIPanel(panel, {}, {});
}

void MainUI::OnClickDaynightButton() {
    if (SceneSetup* setup = GM::ins ? GM::ins->sceneSetup.Get() : nullptr)
        setup->ChangeDay(!setup->isDay, kDayNightSwitchTime);
}

// Without a game manager or settings the button is hidden.
void MainUI::ApplyDayNightButtonSetting() {
    const std::shared_ptr<SettingData> settings = GM::ins ? SettingData::Of(*GM::ins) : nullptr;
    if (engine::SceneObject* button = dayNightButton.Get())
        button->SetActive(settings && settings->dayNightButton);
}

}  // namespace game
