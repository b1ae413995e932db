#pragma once
// The demo level's small world, west of the player's start: the save points "初始之地" and "西侧营地",
// the west key and the big door it opens, the day switch that opens the gate to the camp, the night
// switch that uncovers "火种", spikes, the gear on its rail, a turner, day/night scenery, the story's
// dialogues and their overlay on the main canvas; and the walls that close the world: the field round
// the start, bounded on every side, whose only ways out are the big door west and the east gate, which
// the guardian's east key opens into a small court.

#include "engine/scene/Scene.h"
#include "game/core/GM.h"

namespace app {

// Where the world's pieces stand (x grows east, z north); the scripted runs and the tests walk by them.
// Walls are a unit thick and two high; a bound is named by its centre line.
namespace world {
inline constexpr float kDoorWidth = 2.4f;  // each door's opening, centred on the door
// The field: west the big door's wall (at kBigDoorAt.x), east the east gate's wall.
inline constexpr float kFieldSouth = -12, kFieldNorth = 32, kFieldEast = 26;
// The west wing behind the big door: the court, then the camp behind the gate's wall.
inline constexpr float kWingSouth = -9.5f, kWingNorth = 9.5f, kWingWest = -19;
// The east court behind the east gate.
inline constexpr float kEastCourtSouth = 0, kEastCourtNorth = 12, kEastCourtEast = 32;
inline constexpr engine::Vector3 kEastDoorAt{kFieldEast, 0, 6};  // opened with the east key
inline constexpr const char* kEastKeyId = "东侧钥匙";
inline constexpr engine::Vector3 kStartPoint{0, 0, 1.6f};   // "初始之地"
inline constexpr engine::Vector3 kOpeningAt{-3, 0, 0};      // the opening dialogue's trigger
inline constexpr engine::Vector3 kKeyAt{-5.5f, 0, 0};       // the west key, taken by walking onto it
inline constexpr engine::Vector3 kBigDoorAt{-9, 0, 0};      // opened with the west key
inline constexpr engine::Vector3 kGateAt{-14, 0, 0};        // opened by the day switch before it
inline constexpr engine::Vector3 kCampPoint{-17, 0, 0};     // "西侧营地"
inline constexpr engine::Vector3 kFireAt{-11.5f, 0, 5.5f};  // "火种", there while the night switch is on
inline constexpr const char* kCampName = "西侧营地";
inline constexpr const char* kKeyId = "西侧钥匙";
inline constexpr const char* kFireId = "火种";
}  // namespace world

// Builds the world into the level (before it loads), with the dialogue overlay on a canvas of its own.
void BuildWorld(engine::Scene& scene, game::GM& gm);

// Whether `o` is an item lying on the ground, taken by walking onto it (a trigger like the dialogue
// triggers, told apart for the program's list of places).
bool IsGroundItem(const engine::SceneObject& o);

}  // namespace app
