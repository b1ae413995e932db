#pragma once
// ToolBehaviorBase: the effect with code of its own that a tool may carry, a component on the tool's
// template. Its tool initialises it when the tool is put on, steps it every frame and removes it
// when the tool is taken off.

#include "engine/scene/Scene.h"

namespace game {

class PlayerActor;
class PlayerValue;
class ToolObject;

class ToolBehaviorBase : public engine::Component {
public:
    // Takes the player (GM::playerActor) and its values. Overrides call it first.
    virtual void Init(ToolObject& toolObjectBase);
    // Every frame, through the tool.
    virtual void OnUpdate() {}
    // When the tool is taken off, before it is destroyed.
    virtual void OnRemove() {}
    virtual void DoActiveFunction() {}
    virtual bool IsActiveCanUse() { return true; }

protected:
    engine::Handle<PlayerActor> playerController;  // the player actor, despite its name
    engine::Handle<PlayerValue> playerValue;
};

}  // namespace game
