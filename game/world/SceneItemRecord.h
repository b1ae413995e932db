#pragma once
// The record of a level object in the world state (GM::sceneSaveData), kept under its scene-object id:
// its name, then the integer part (toward zero) of its position's x x 10000, "_", the integer part of
// its z x 10000. The products are 32-bit floats, so two objects of one name within 1/10000 of each
// other share an id, and with it one record.

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "game/save/MapSaveData.h"

namespace game {

std::string SceneObjectId(const engine::SceneObject& object);

class SceneItemRecord {
public:
    // The record of `id` in the game manager's world state; when absent, one with `isOnIfNew` is added
    // (stored with the next save of the world state by anyone). Without a world state the record is this
    // binding's own and is never stored (logged). Valid while this binding lives.
    SceneItemSaveData* Bind(const std::string& id, bool isOnIfNew);
    // Writes the world state that holds the record.
    void Save() const;

private:
    std::shared_ptr<MapSaveData> worldState_;
    SceneItemSaveData own_;
};

}  // namespace game
