#pragma once
// SaveBuild: one save point. Its name is its object's name: the key of its record ("SaveBuild", name)
// and the language key that the save-point panel shows. It is inactive until the player first uses it
// and active for ever after; active save points are the teleport destinations, and the one used last
// is where the player comes back into the world. Registered and initialised by SaveBuildManager.

#include <cstdint>
#include <string>

#include "engine/io/JsonFwd.h"
#include "engine/scene/Scene.h"
#include "game/core/ISaveBuildManager.h"

namespace game {

// The record of a save point.
class SaveBuildSaveData {
public:
    bool isActive = false;  // the player has used it
    std::string name;       // the save point's name, also its key in the document

    // Stores the record under ("SaveBuild", name).
    void Save() const;
};
DAYNIGHT_JSON_RECORD_DECLARE(SaveBuildSaveData);

class SaveBuild : public engine::Component, public ISaveBuild {
public:
    static inline const std::string kDocument = "SaveBuild";
    static inline const std::string kPanelName = "SaveBuildPanel";

    SaveBuildSaveData saveData;  // loaded or made by Init
    std::int32_t sortOrder = 0;  // (editor) place in the teleport list, ascending

    std::string buildName() const override { return gameObject().name(); }

    // Loads the record, or makes and saves a new inactive one. A stored record keeps this save point's
    // name whatever name it holds, so its saves go back under its own key.
    void Init();
    // The player uses the save point: it becomes active (saved), becomes the player's last save point
    // (the player's record saved), and the save-point panel opens for it. A save point that was never
    // initialised (not registered at start-up) is refused with an error.
    void Interactive();
    // Where the player arrives: one unit back (-z) and 0.2 up from the save point.
    engine::Vector3 GetPlayerTransportPoint() const override;
    bool IsInit() const { return isInit_; }

private:
    bool isInit_ = false;
};

}  // namespace game
