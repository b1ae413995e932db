/*
 * Stores the player's settings through SaveManager and brings them into effect on the running
 * game, turning the stored levels into a frame rate and a resolution on the way.
 */
#include "game/save/SettingData.h"

#include "engine/io/JsonRecord.h"
#include "game/core/AudioManager.h"
#include "game/core/GM.h"
#include "game/save/SaveManager.h"

namespace game {

DAYNIGHT_JSON_RECORD(SettingData, soundVolume, musicVolume, inputType, isSetLanguage, language, frameLevel,
                     resolutionLevel, openScreenEfx, bloodEfx, groundEfx, cameraType, canShake,
                     dayNightButton)

void SettingData::Save() {
    SaveManager::SaveObject("Setting", "data", *this);
}

// An unknown level gets the rate of level 1, so a stored 7 still gives 60.
int SettingData::TargetFrameOf(int level) {
    switch (level) {
        case 0:
            return 30;
        case 2:
            return 144;
        default:
            return 60;
    }
}

// Level 3, the default, has no case of its own: it takes the last branch and gives 1080.
int SettingData::ResolutionOf(int level) {
    switch (level) {
        case 0:
            return 480;
        case 1:
            return 640;
        case 2:
            return 800;
        default:
            return 1080;
    }
}

void SettingData::ApplySetting() {
    Save();
    // The save above is already made here, so without a GM the settings are kept though nothing is
    // applied.
    GM* gm = GM::ins;
    if (!gm) return;
    if (gm->OnSettingChange.HasListeners()) gm->OnSettingChange.Raise();
    gm->SetTargetFrame(TargetFrameOf(frameLevel));
    gm->SetResolution(ResolutionOf(resolutionLevel));
    if (gm->audioManager) gm->audioManager->RefreshVolume();
    if (gm->OnSettingChange.HasListeners()) gm->OnSettingChange.Raise();
}

std::shared_ptr<SettingData> SettingData::Of(const GM& gm) {
    return std::dynamic_pointer_cast<SettingData>(gm.settingData);
}

}  // namespace game
