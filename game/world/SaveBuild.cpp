/*
 * Keeps one save point's record: Init reads it or creates it, and saveData is the working copy
 * from then on. Interactive changes that copy, stores it, and only then tells the player and the
 * panel, so both find the save point already active. Init has to come before Interactive.
 */
#include "game/world/SaveBuild.h"

#include "engine/io/JsonRecord.h"
#include "engine/platform/Log.h"
#include "game/actors/PlayerActor.h"
#include "game/core/GM.h"
#include "game/save/SaveManager.h"
#include "game/world/LevelPlayer.h"
#include "game/world/SaveBuildPanelOpener.h"

namespace game {

DAYNIGHT_JSON_RECORD(SaveBuildSaveData, isActive, name)

void SaveBuildSaveData::Save() const {
    SaveManager::SaveObject(SaveBuild::kDocument, name, *this);
}

void SaveBuild::Init() {
    if (auto stored = SaveManager::LoadObject<SaveBuildSaveData>(kDocument, buildName())) {
        saveData = *stored;
        saveData.name = buildName();
    } else {
        saveData = SaveBuildSaveData{};
        saveData.name = buildName();
        saveData.Save();
    }
    isInit_ = true;
}

void SaveBuild::Interactive() {
    // Before Init the record's name is still empty, so a save here would go under the wrong key.
    if (!isInit_) {
        engine::Log::Error("save point " + buildName() +
                           " was not registered at start-up and cannot be used");
        return;
    }
    saveData.isActive = true;
    saveData.Save();
    if (PlayerActor* player = LevelPlayer::Actor()) player->SaveLastInteractiveSaveBuild(buildName());
    if (GM::ins && GM::ins->saveBuildPanel) GM::ins->saveBuildPanel->Show(*this);
}

engine::Vector3 SaveBuild::GetPlayerTransportPoint() const {
    return transform().position() + engine::Vector3{0, 0.2f, -1};
}

}  // namespace game
