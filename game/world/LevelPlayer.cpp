#include "game/world/LevelPlayer.h"

#include "game/core/GM.h"

namespace game {

engine::Component* LevelPlayer::Actor() {
    return GM::ins ? GM::ins->playerActor.Get() : nullptr;
}

WorldPlayer* LevelPlayer::Link() {
    return dynamic_cast<WorldPlayer*>(Actor());
}

bool LevelPlayer::IsPlayerObject(const engine::SceneObject& object) {
    const engine::Component* actor = Actor();
    return actor && &actor->gameObject() == &object;
}

void LevelPlayer::Say(const std::string& msg, bool clearLast, float dontSayTime) {
    if (WorldPlayer* player = Link()) player->ShowPlayerDialogue(msg, clearLast, dontSayTime, {});
}

}  // namespace game
