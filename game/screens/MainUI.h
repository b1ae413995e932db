#pragma once
// MainUI: the head-up display "MainUI", shown once at the start of play and kept for the scene's life,
// under every panel opened later. It shows the player's health bar (its frame 3 units wide per point of
// maximum health, its fill the share of health left), plays the hit flash on every hit that the
// player's actor accepts, shows the on-screen day/night button exactly while the settings ask for it,
// and has a button for each panel it opens.
//
// Its subscriptions (the player's hits and health, GM::OnSettingChange) are made at its first show and
// never removed; they end with the display.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class MainUI : public UIPanelBase {
public:
    static constexpr const char* kDamageScreenState = "DamageScreen";
    static constexpr float kBarWidthPerHealth = 3;

    MainUI() = default;
    // The copy takes the editor data and holds no subscription.

    engine::Handle<engine::ui::Image> hpBar;                // (editor) filled image: the health left
    engine::Handle<engine::ui::RectTransform> hpBarParent;  // (editor) the bar's frame
    engine::Handle<engine::SceneObject> dayNightButton;     // (editor) the on-screen day/night button
    engine::Handle<engine::Animator> damageScreenAnim;      // (editor) plays the hit flash

    void Show(bool isFirstOpen, const PanelArgs& args) override;
    // The base close only: the display stays on screen.
    void Close() override;

    void OnHpChange();
    void OnHit();
    // Opens `panel` with no callback and no arguments; the display's buttons call it with their panel.
    void ShowUIPanel(const std::string& panel);
    // Switches day and night over 1 s.
    void OnClickDaynightButton();

private:
    void ApplyDayNightButtonSetting();

    engine::RunTime<bool> subscribed_;
};

}  // namespace game
