/*
 * Runs the pause menu: Show pauses play, starts the menu's entrance and fills the widgets from the
 * settings, and Close resumes play and stores the volumes. A typed line goes from ClickCheatButton
 * to RunLine, which splits it, looks the first word up in a fixed table and calls the method found
 * there. The command methods reach the player, bag and save points through GM::ins at the moment
 * they run, so a missing one makes the command do nothing, in most cases with a logged error.
 */
#include "game/screens/PausePanel.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/platform/Log.h"
#include "game/actors/PlayerActor.h"
#include "game/core/GM.h"
#include "game/items/BagSystem.h"
#include "game/items/TextTip.h"
#include "game/save/SettingData.h"
#include "game/world/SaveBuildManager.h"

namespace game {
namespace {

// Each row sets exactly one of the two method pointers, and RunLine calls withoutArgument whenever
// withArgument is null. The array size must equal the number of rows: a larger size would add rows
// with an empty name and two null pointers, which a line starting with a space would match.
constexpr std::array<PausePanel::Command, 11> kCommands{{
    {"加血", &PausePanel::Heal, nullptr},
    {"给", &PausePanel::Give, nullptr},
    {"给10", &PausePanel::GiveTen, nullptr},
    {"资源", nullptr, &PausePanel::GiveMaterials},
    {"装备", nullptr, &PausePanel::GiveEquipment},
    {"给类型", &PausePanel::GiveTagged, nullptr},
    {"秒杀", nullptr, &PausePanel::OneHitKill},
    {"传送", nullptr, &PausePanel::UnlockSaveBuilds},
    {"评价", nullptr, &PausePanel::Rate},
    {"登录", nullptr, &PausePanel::Login},
    {"无敌", nullptr, &PausePanel::Invincible},
}};

// The match is exact, and the pointer returned stays valid because the table is static.
const PausePanel::Command* FindCommand(std::string_view name) {
    for (const auto& command : kCommands)
        if (command.name == name) return &command;
    return nullptr;
}

// The words of a line split at every single space: two spaces in a row give an empty word, and an
// empty line one empty word.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t from = 0;
    for (;;) {
        const std::size_t space = line.find(' ', from);
        // At the last word `space` is npos, so the count is far larger than what is left and
        // substr stops at the end of the line. "给 a" gives "给" and "a"; "给 " gives "给" and an
        // empty word.
        words.push_back(line.substr(from, space - from));
        if (space == std::string::npos) return words;
        from = space + 1;
    }
}

PlayerActor* Player() {
    return GM::ins ? GM::ins->playerActor.Get() : nullptr;
}

BagBase* Bag() {
    return GM::ins && GM::ins->bagSystem ? GM::ins->bagSystem->GetContainer("Bag") : nullptr;
}

std::shared_ptr<SettingData> Settings() {
    return GM::ins ? SettingData::Of(*GM::ins) : nullptr;
}

// SetUpdate(true) puts the tween on real time; the menu comes in while the game is paused, when a
// tween on game time would stand still.
engine::TweenPtr RealTime(engine::TweenPtr tween) {
    tween->SetUpdate(true).SetEase(engine::Ease::OutElastic);
    return tween;
}

}  // namespace

std::span<const PausePanel::Command> PausePanel::Commands() {
    return kCommands;
}

void PausePanel::Show(bool isFirstOpen, const PanelArgs& args) {
    UIPanelBase::Show(isFirstOpen, args);
    ShowTween(ShowTweenType::UpDownMove);
    if (GM::ins) GM::ins->ChangeGameState(GameState::Pause);

    // Tweens left from an earlier show must stop first, or two would write the same angle and
    // scale.
    KillMenuTweens();
    if (engine::ui::RectTransform* menu = buttonParent.Get()) {
        engine::Transform& t = menu->transform();
        t.SetEulerAngles({0, 0, kMenuStartAngle});
        // The start angle of -70 may read back as 290. The remainder maps 290 to -70, so the menu
        // turns 70 degrees to reach 0 instead of 290 the other way.
        menuTweens_.push_back(RealTime(engine::Tweens::To(
            *menu, [&t] { return std::remainder(t.eulerAngles().z, 360.0f); },
            [&t](float z) {
                t.SetEulerAngles({0, 0, z});
            },
            0.0f, kMenuInTime)));
        t.SetLocalScale({kMenuStartScale, kMenuStartScale, kMenuStartScale});
        menuTweens_.push_back(RealTime(engine::Tweens::To(
            *menu, [&t] { return t.localScale(); }, [&t](engine::Vector3 s) { t.SetLocalScale(s); },
            engine::Vector3{1, 1, 1}, kMenuInTime)));
    }

    if (const auto settings = Settings()) {
        if (audioSlider) audioSlider->SetValue(static_cast<float>(settings->soundVolume));
        if (musicSlider) musicSlider->SetValue(static_cast<float>(settings->musicVolume));
        if (dayNightButton) dayNightButton->SetIsOn(settings->dayNightButton);
    } else {
        engine::Log::Error("PausePanel: there are no settings to show");
    }

    if (musicSlider) {
        // Clearing the listeners first keeps a repeated show from saving several times per slider
        // move. The listener is added after the sliders have taken their stored values.
        musicSlider->onValueChanged.RemoveAllListeners();
        musicSlider->onValueChanged.AddListener(this, &PausePanel::SaveAudioSetting);
    }
}

void PausePanel::Close() {
    UIPanelBase::Close();
    if (GM::ins) GM::ins->ChangeGameState(GameState::Gaming);
    ShowTween(ShowTweenType::CenterScale);
    CloseTween(ShowTweenType::CenterScale, true);
    // The 0 is ignored: the volumes are read from the sliders, so this must run while they still
    // exist.
    SaveAudioSetting(0);
}

void PausePanel::KillMenuTweens() {
    for (const auto& tween : menuTweens_) tween->Kill(false);
    menuTweens_.clear();
}

void PausePanel::SaveAudioSetting(float) {
    const auto settings = Settings();
    if (!settings) {
        engine::Log::Error("PausePanel: there are no settings to take the volumes");
        return;
    }
    // A slider that is not set leaves its stored volume as it was.
    if (musicSlider) settings->musicVolume = musicSlider->value();
    if (audioSlider) settings->soundVolume = audioSlider->value();
    settings->ApplySetting();
}

void PausePanel::OnClickDayNightButton() {
    const auto settings = Settings();
    if (!settings) {
        engine::Log::Error("PausePanel: there are no settings to take the day/night button");
        return;
    }
    // The stored setting is flipped, not the toggle's own state; the toggle is then set from the
    // result, so the two agree afterwards.
    settings->dayNightButton = !settings->dayNightButton;
    if (dayNightButton) dayNightButton->SetIsOn(settings->dayNightButton);
    settings->ApplySetting();
}

void PausePanel::ClickCheatButton() {
    std::string line;
    if (cheatInput) {
        line = cheatInput->text();
        cheatInput->SetText("");
    }
    // The handle tells whether the panel outlived the command, so Close is not called on a
    // destroyed one. The text was copied and the field emptied before the command ran.
    const engine::Handle<PausePanel> self(this);
    RunLine(line);
    if (self) Close();
}

void PausePanel::Refuse(const std::string& why) {
    engine::Log::Warning("PausePanel: " + why);
    TextTip::Show(why);
}

void PausePanel::RunLine(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    // Words gives one empty word for an empty line, so this is the test for an empty line. A line
    // of a single space gives two empty words and is refused below as an unknown command.
    if (words.size() == 1 && words[0].empty()) return;
    if (words.size() > 2) {
        Refuse("命令最多带一个参数：" + line);
        return;
    }
    const Command* command = FindCommand(words[0]);
    if (!command) {
        Refuse("没有这个命令：" + words[0]);
        return;
    }
    // "给 " has two words but the second is empty, so it counts as having no argument and is
    // refused.
    const bool hasArgument = words.size() == 2 && !words[1].empty();
    if (command->withArgument) {
        if (!hasArgument) {
            Refuse("命令" + words[0] + "需要一个参数");
            return;
        }
        engine::Log::Info("PausePanel: " + words[0] + " " + words[1]);
        (this->*command->withArgument)(words[1]);
    } else {
        engine::Log::Info("PausePanel: " + words[0]);
        (this->*command->withoutArgument)();
    }
}

void PausePanel::Heal(const std::string& amount) {
    // An explicit "+" is allowed; from_chars takes only a leading "-".
    const char* first = amount.data() + (amount.starts_with('+') ? 1 : 0);
    const char* last = amount.data() + amount.size();
    float hp = 0;
    // The whole word must be a number: "5x" stops before `last`, and a lone "+" leaves nothing to
    // read. "inf" and "nan" do parse, so isfinite has to reject them. "-5" is accepted and takes
    // health away.
    const auto [end, error] = std::from_chars(first, last, hp);
    if (error != std::errc() || end != last || first == last || !std::isfinite(hp)) {
        engine::Log::Error("PausePanel: 加血 needs a decimal number, not \"" + amount + "\"");
        return;
    }
    PlayerActor* player = Player();
    if (!player) {
        engine::Log::Error("PausePanel: there is no player to heal");
        return;
    }
    player->AddHp(hp);
}

// The give commands all end here. The bag is looked up for each item, and without one each item
// logs its own error.
void PausePanel::AddToBag(const std::string& id, int count) const {
    BagBase* bag = Bag();
    if (!bag) {
        engine::Log::Error("PausePanel: there is no bag to take \"" + id + "\"");
        return;
    }
    bag->AddItem(id, count);
}

void PausePanel::Give(const std::string& id) {
    AddToBag(id, 1);
}

void PausePanel::GiveTen(const std::string& id) {
    AddToBag(id, 10);
}

void PausePanel::GiveMaterials() {
    if (!GM::ins || !GM::ins->bagSystem) return;
    for (const auto& config : GM::ins->bagSystem->GetAllConfigByTag("素材")) AddToBag(config->id, 100);
}

void PausePanel::GiveEquipment() {
    if (!GM::ins || !GM::ins->bagSystem) return;
    for (const auto& config : GM::ins->bagSystem->GetAllConfigByTag("装备")) AddToBag(config->id, 1);
}

void PausePanel::GiveTagged(const std::string& tag) {
    if (!GM::ins || !GM::ins->bagSystem) return;
    for (const auto& config : GM::ins->bagSystem->GetAllConfigByTag(tag)) AddToBag(config->id, 1);
}

void PausePanel::OneHitKill() {
    PlayerActor* player = Player();
    // A missing player and a player without values both give null here and share the error below.
    ActorValue* value = player ? player->actorValue.Get() : nullptr;
    if (!value) {
        engine::Log::Error("PausePanel: there is no player to strengthen");
        return;
    }
    value->ChangeValueTemporary("damage", 9999.0f, ValueChangeType::add, *this, true);
    value->ChangeValueTemporary("moveSpeed", 2.0f, ValueChangeType::multi,
                                engine::OwnerToken::New("PausePanel.moveSpeed"), true);
}

void PausePanel::UnlockSaveBuilds() {
    SaveBuildManager* builds = GM::ins ? SaveBuildManager::Of(*GM::ins) : nullptr;
    if (!builds) {
        engine::Log::Error("PausePanel: there are no save points to unlock");
        return;
    }
    for (const auto& [name, build] : builds->allSaveBuild) {
        // The map may hold entries whose save point is null; they are passed over. The flag is set
        // before Save so that the saved record already holds it.
        if (!build) continue;
        build->saveData.isActive = true;
        build->saveData.Save();
    }
}

void PausePanel::Invincible() {
    PlayerActor* player = Player();
    if (!player) {
        engine::Log::Error("PausePanel: there is no player to make invincible");
        return;
    }
    // The token is not kept, so no other method of this panel can remove it.
    player->invincible.Add(engine::OwnerToken::New("PausePanel.invincible"));
}

}  // namespace game
