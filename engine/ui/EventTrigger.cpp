#include "engine/ui/EventTrigger.h"

namespace engine::ui {

UIEvent<BaseEventData&>& EventTrigger::Add(EventTriggerType type) {
    triggers.push_back({type, {}});
    return triggers.back().callback;
}

void EventTrigger::Run(EventTriggerType type, BaseEventData& data) {
    const Handle<EventTrigger> self(this);
    // By index: a listener may add entries or destroy the trigger.
    for (std::size_t i = 0; self && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(data);
}

}  // namespace engine::ui
