/*
 * Stores the whole world state as one value on each Save; the lists below name the members it
 * carries.
 */
#include "game/save/MapSaveData.h"

#include "engine/io/JsonRecord.h"
#include "game/save/SaveManager.h"

namespace game {

DAYNIGHT_JSON_RECORD(EnemySaveData, isDie, _isDie)
DAYNIGHT_JSON_RECORD(SceneItemSaveData, isOn)
DAYNIGHT_JSON_RECORD(MapSaveData, enemySaveDatas, sceneItemSaveData)

void MapSaveData::Save() {
    SaveManager::SaveObject("MapSaveData", "data", *this);
}

}  // namespace game
