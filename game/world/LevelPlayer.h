#pragma once
// LevelPlayer: the player as the level objects reach it through the game manager: its actor
// (GM::playerActor) and the same actor seen as a WorldPlayer. Either may be absent: a scene without a
// player, or a scene that is being torn down. The pointers are valid for the calling frame only.

#include <string>

#include "engine/scene/Scene.h"
#include "game/actors/WorldPlayer.h"

namespace game {

struct LevelPlayer {
    static engine::Component* Actor();
    static WorldPlayer* Link();
    // Whether `object` is the player actor's object.
    static bool IsPlayerObject(const engine::SceneObject& object);
    // Queues `msg` on the speech line without a callback; nothing without a player.
    static void Say(const std::string& msg, bool clearLast, float dontSayTime);
};

}  // namespace game
