#pragma once
// LevelPlayer: the player as the level objects reach it through the game manager: its actor
// (GM::playerActor) and that actor's controller. Either may be absent: a scene without a player, or a
// scene that is being torn down. The pointers are valid for the calling frame only.

#include <string>

#include "engine/scene/Scene.h"

namespace game {

class PlayerActor;
class PlayerController;
class PlayerUI;

struct LevelPlayer {
    static PlayerActor* Actor();
    static PlayerController* Controller();
    // Whether `object` is the player actor's object.
    static bool IsPlayerObject(const engine::SceneObject& object);
    // The player's speech line, or none.
    static PlayerUI* Speech();
    // Queues `msg` on the player's speech line without a callback; nothing without a player.
    static void Say(const std::string& msg, bool clearLast, float dontSayTime);
};

}  // namespace game
