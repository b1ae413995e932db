/*
 * Builds a position-based id for a level object and ties that id to a stored on/off record.
 * Callers change the record through the pointer from Bind and then call Save, which does nothing
 * without a world state.
 */
#include "game/world/SceneItemRecord.h"

#include "engine/platform/Log.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"

namespace game {

std::string SceneObjectId(const engine::SceneObject& object) {
    const engine::Vector3 p = object.transform().position();
    // An object named Door at x 1.5, z -2.25 gets the id Door15000_-22500.
    const float x = p.x * 10000.0f;
    const float z = p.z * 10000.0f;
    return object.name() + std::to_string(Expand::SaturateToInt(x)) + "_" +
           std::to_string(Expand::SaturateToInt(z));
}

SceneItemSaveData* SceneItemRecord::Bind(const std::string& id, bool isOnIfNew) {
    worldState_ = GM::ins ? GM::ins->sceneSaveData : nullptr;
    if (!worldState_) {
        engine::Log::Error("no world state: the state of " + id + " is not stored");
        own_.isOn = isOnIfNew;
        return &own_;
    }
    SceneItemSaveData fresh;
    fresh.isOn = isOnIfNew;
    // An existing entry wins; isOnIfNew then has no effect.
    return &worldState_->sceneItemSaveData.try_emplace(id, fresh).first->second;
}

void SceneItemRecord::Save() const {
    if (worldState_) worldState_->Save();
}

}  // namespace game
