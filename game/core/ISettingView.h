#pragma once
// What the game core reads of the player's settings. The settings record itself belongs to the save
// system, which sits above the core; GM::settingData holds it through this view.

#include <string>

namespace game {

class ISettingView {
public:
    virtual ~ISettingView() = default;
    virtual const std::string& Language() const = 0;  // language code of the texts, such as "cn"
    virtual double SoundVolume() const = 0;           // volume factor of sounds
    virtual double MusicVolume() const = 0;           // volume factor of music
};

}  // namespace game
