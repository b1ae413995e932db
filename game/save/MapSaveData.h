#pragma once
// MapSaveData: the state of the world, kept in GM::sceneSaveData and stored under
// ("MapSaveData", "data"): one small record per enemy and per scene item, under the object's
// scene-object id. Entries are owned by the maps; their owners keep references to them (stable while
// the entry is in its map), change them in place and then call Save.

#include <map>
#include <string>

#include "engine/io/JsonFwd.h"

namespace game {

// The record of one enemy.
class EnemySaveData {
public:
    bool isDie = false;
    bool _isDie = false;  // always false; written and never read
};
DAYNIGHT_JSON_RECORD_DECLARE(EnemySaveData);

// The record of a switch, a sun and moon toggle or a one-shot dialogue trigger.
class SceneItemSaveData {
public:
    bool isOn = false;
};
DAYNIGHT_JSON_RECORD_DECLARE(SceneItemSaveData);

class MapSaveData {
public:
    std::map<std::string, EnemySaveData> enemySaveDatas;
    std::map<std::string, SceneItemSaveData> sceneItemSaveData;

    void Save();
};
DAYNIGHT_JSON_RECORD_DECLARE(MapSaveData);

}  // namespace game
