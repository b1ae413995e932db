#pragma once
// SettingData: the player's settings, kept in GM::settingData and stored under ("Setting", "data").
// The fields are the stored members; the defaults are those of a first start.

#include <memory>
#include <string>

#include "engine/io/JsonFwd.h"
#include "game/core/ISettingView.h"

namespace game {

class GM;

class SettingData : public ISettingView {
public:
    double soundVolume = 0.5;
    double musicVolume = static_cast<double>(0.3f);  // the float nearest 0.3, widened
    int inputType = 0;
    bool isSetLanguage = false;
    std::string language = "cn";
    int frameLevel = 1;
    int resolutionLevel = 3;
    bool openScreenEfx = true;
    bool bloodEfx = false;
    bool groundEfx = true;
    int cameraType = 0;
    bool canShake = true;
    bool dayNightButton = false;

    void Init() {}
    void Save();
    // Saves, then puts frame rate, resolution and volumes into effect through GM::ins, raising
    // GM::OnSettingChange before and after.
    void ApplySetting();

    // The frame rate and screen height that the levels ask for.
    static int TargetFrameOf(int frameLevel);
    static int ResolutionOf(int resolutionLevel);

    // The full record behind GM::settingData; none while the settings are absent (or are another view).
    static std::shared_ptr<SettingData> Of(const GM& gm);

    const std::string& Language() const override { return language; }
    double SoundVolume() const override { return soundVolume; }
    double MusicVolume() const override { return musicVolume; }
};
DAYNIGHT_JSON_RECORD_DECLARE(SettingData);

}  // namespace game
