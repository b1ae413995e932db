/*
 * Compares the current channel id with the object's list once, at its start, to decide whether it
 * is shown.
 */
#include "game/services/ChannelObject.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GM.h"
#include "game/services/ChannelConfig.h"

namespace game {

void ChannelObject::Start() {
    engine::SceneObject& object = gameObject();
    // Hidden first, so both the early return and a failed match leave it hidden; an empty list
    // matches nothing.
    object.SetActive(false);
    if (!GM::ins || !GM::ins->channel) {
        engine::Log::Error("ChannelObject " + object.name() +
                           ": no channel settings, the object stays hidden");
        return;
    }
    const std::string& id = GM::ins->channel->channelId;
    if (std::find(channelName.begin(), channelName.end(), id) != channelName.end()) object.SetActive(true);
}

}  // namespace game
