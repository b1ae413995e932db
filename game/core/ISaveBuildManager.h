#pragma once
// What the player needs of the save points (the world's SaveBuild and SaveBuildManager implement it):
// the save point to come back to by name, and where the player stands on arriving there.

#include <string>

#include "engine/scene/Math.h"

namespace game {

class ISaveBuild {
public:
    virtual ~ISaveBuild() = default;
    // The save point's name: its save key and its language key.
    virtual std::string buildName() const = 0;
    // World position where the player is put when arriving at the save point.
    virtual engine::Vector3 GetPlayerTransportPoint() const = 0;
};

class ISaveBuildManager {
public:
    virtual ~ISaveBuildManager() = default;
    // The save point of that name; an empty or unknown name gives the starting place "初始之地". None
    // when the scene lacks that too. The result is for use within the call.
    virtual ISaveBuild* GetBuildByName(const std::string& name) = 0;
};

}  // namespace game
