/*
 * Ties an equipped item's scene object to the player and drives its optional behaviour. Init
 * places the object and starts the behaviour, Update steps it, and RemoveTool ends it before
 * destroying the objects.
 */
#include "game/actors/ToolObject.h"

#include "game/actors/PlayerActor.h"
#include "game/actors/ToolBehaviorBase.h"
#include "game/core/GM.h"

namespace game {

void ToolObject::Init(std::shared_ptr<const BagItemConfig> config) {
    toolConfig = std::move(config);
    if (toolConfig) gameObject().SetName(toolConfig->id);
    if (PlayerActor* player = GM::ins ? GM::ins->playerActor.Get() : nullptr)
        transform().SetParent(&player->transform(), false);
    transform().SetLocalPosition(engine::Vector3::Zero());
    // Comes last, so the behaviour starts with toolConfig set and the tool already placed under
    // the player.
    if (ToolBehaviorBase* behavior = toolBehaviorBase.Get()) behavior->Init(*this);
}

void ToolObject::Update() {
    if (ToolBehaviorBase* behavior = toolBehaviorBase.Get()) behavior->OnUpdate();
}

void ToolObject::RemoveTool() {
    // Runs before any destruction, so the behaviour can still unsubscribe and revert its changes
    // while its objects exist.
    if (ToolBehaviorBase* behavior = toolBehaviorBase.Get()) behavior->OnRemove();
    // A child destroyed earlier leaves an empty handle and is skipped.
    for (const auto& child : childObjects)
        if (engine::SceneObject* o = child.Get()) scene().Destroy(*o);
    scene().Destroy(gameObject());
}

void ToolObject::AddChildObject(engine::SceneObject& object) {
    childObjects.emplace_back(&object);
}

}  // namespace game
