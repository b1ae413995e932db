#pragma once
// PausePanel: the pause menu "PausePanel". While it is open the game is paused (GameState::Pause);
// closing it resumes play (Gaming). It shows the sound and music volumes on two sliders, the setting
// that shows the on-screen day/night button on a toggle, and a developer command line.
//
// The volumes are saved and applied (SettingData::ApplySetting) whenever the music slider moves, and
// at every close; the toggle saves and applies the button setting at once. Setting the widgets from
// the settings at the show raises no change event, so opening the panel saves nothing.
//
// The command line runs one command of a fixed table, named by the first word of the line, with the
// second word as its argument; the line is split at every single space. A name that is not in the
// table, a command that needs an argument and gets none, and a line of more than two words are
// refused with a tip for the player ("TextTipPanel") and a warning in the log; an empty line does
// nothing. Every line, run or refused, closes the panel. Commands that take no argument ignore one.
//
// Opened by name with no arguments; made on first use and destroyed when it closes.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class PausePanel : public UIPanelBase {
public:
    static inline const std::string kPanelName = "PausePanel";
    // The menu group's entrance: from this turn about z and this scale, over this much real time.
    static constexpr float kMenuStartAngle = -70;
    static constexpr float kMenuStartScale = 0.3f;
    static constexpr float kMenuInTime = 1.2f;

    // One developer command: its name as typed and the method it runs, which takes the argument
    // word or none.
    struct Command {
        std::string_view name;
        void (PausePanel::*withArgument)(const std::string& argument) = nullptr;
        void (PausePanel::*withoutArgument)() = nullptr;
    };
    // Every command of the command line; nothing else can run.
    static std::span<const Command> Commands();

    PausePanel() = default;

    engine::Handle<engine::ui::RectTransform> buttonParent;  // (editor) the menu group
    engine::Handle<engine::ui::Slider> audioSlider;          // (editor) the sound volume
    engine::Handle<engine::ui::Slider> musicSlider;          // (editor) the music volume
    engine::Handle<engine::ui::Toggle> dayNightButton;       // (editor) shows the day/night button
    engine::Handle<engine::ui::InputField> cheatInput;       // (editor) the command line

    // Pauses the game, animates the menu in and shows the settings. `args` is not read.
    void Show(bool isFirstOpen, const PanelArgs& args) override;
    // Resumes the game, shrinks the panel away (it is destroyed 0.1 s of real time later) and saves
    // the volumes.
    void Close() override;

    // Takes both sliders' values into the settings, then saves and applies them. The argument is not
    // read. Without settings the values are dropped with an error.
    void SaveAudioSetting(float value);
    // Flips the day/night-button setting, shows it on the toggle, then saves and applies the settings,
    // so the main screen shows or hides its button at once.
    void OnClickDayNightButton();
    // Runs the line typed into the command line, empties the field and closes the panel.
    void ClickCheatButton();

    // The commands, by their names in Commands(). "Bag" is the player's bag; item ids and tags match
    // exactly, and the bag refuses an id it does not know.
    void Heal(const std::string& amount);     // "加血": health + amount (a decimal number), kept in 0..max
    void Give(const std::string& id);         // "给": one of the item
    void GiveTen(const std::string& id);      // "给10": ten of the item
    void GiveMaterials();                     // "资源": 100 of every item tagged "素材"
    void GiveEquipment();                     // "装备": one of every item tagged "装备"
    void GiveTagged(const std::string& tag);  // "给类型": one of every item with the tag ("all": every item)
    // "秒杀": damage + 9999, held by this panel, and move speed x 2, held by an owner of its own; each
    // use adds a pair that nothing takes back.
    void OneHitKill();
    void UnlockSaveBuilds();  // "传送": every save point of the scene becomes active, and is saved
    void Rate() {}            // "评价": nothing
    void Login() {}           // "登录": nothing
    void Invincible();        // "无敌": the player refuses every hit for as long as the scene lives

private:
    // Runs one line of the command line; refusals are told as tips.
    void RunLine(const std::string& line);
    static void Refuse(const std::string& why);
    void KillMenuTweens();
    void AddToBag(const std::string& id, int count) const;

    engine::RunTime<std::vector<engine::TweenPtr>> menuTweens_;  // the menu group's entrance
};

}  // namespace game
