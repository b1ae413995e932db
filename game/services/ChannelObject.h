#pragma once
// ChannelObject: shows its scene object only in the listed channels. Before the first frame it
// deactivates its own object and activates it again when an entry of channelName equals the channel
// id of GM::channel; with no channel settings the object stays hidden.

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace game {

class ChannelObject : public engine::Component {
public:
    std::vector<std::string> channelName;  // (editor) the channel ids in which the object is shown

protected:
    void Start() override;
};

}  // namespace game
