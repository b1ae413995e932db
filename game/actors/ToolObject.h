#pragma once
// ToolObject: an equipped item in the scene, the component on the item's equipment template. The
// player actor copies the template when the item is put on and keeps the copy in its slot until the
// slot is emptied or refilled; the tool then goes, with its child objects and its behaviour.

#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/items/BagItemConfig.h"

namespace game {

class ToolBehaviorBase;

class ToolObject : public engine::Component {
public:
    static constexpr bool kUpdates = true;

    std::shared_ptr<const BagItemConfig> toolConfig;                // the item row, set by Init
    std::vector<engine::Handle<engine::SceneObject>> childObjects;  // (template) destroyed with the tool
    engine::Handle<ToolBehaviorBase> toolBehaviorBase;  // (template) the tool's effect; may be none

    // Once, on the fresh copy: named after the item id, made a child of the player (GM::playerActor) at
    // local position 0, its behaviour initialised.
    virtual void Init(std::shared_ptr<const BagItemConfig> config);
    // The behaviour's removal, then the child objects and the tool's own object are destroyed.
    virtual void RemoveTool();
    void AddChildObject(engine::SceneObject& object);

protected:
    // Forwards to the behaviour every frame.
    void Update() override;
};

}  // namespace game
