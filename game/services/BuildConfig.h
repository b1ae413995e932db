#pragma once
// BuildConfig: the build tooling's editor asset (channels to build and compile-time defines). Nothing
// in the game reads it.

#include <string>
#include <vector>

#include "game/services/ChannelConfig.h"

namespace game {

class BuildConfig {
public:
    std::vector<ChannelConfig> channels;
    std::vector<bool> channelsState;  // one per channel: built or not
    std::vector<std::string> Defines;
    std::vector<bool> DefineEnable;  // one per define
};

}  // namespace game
