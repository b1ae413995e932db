/*
 * Each override runs the base trigger's entries first and then forwards the same event data to the
 * scroll view.
 */
#include "game/ui/EventTriggerEx.h"

namespace game {

void EventTriggerEx::OnBeginDrag(engine::ui::PointerEventData& data) {
    // An entry may destroy this object, so the handle is tested before the member `scroll` is
    // read.
    const engine::Handle<EventTriggerEx> self(this);
    EventTrigger::OnBeginDrag(data);
    if (self && scroll) scroll->OnBeginDrag(data);
}

void EventTriggerEx::OnDrag(engine::ui::PointerEventData& data) {
    const engine::Handle<EventTriggerEx> self(this);
    EventTrigger::OnDrag(data);
    if (self && scroll) scroll->OnDrag(data);
}

void EventTriggerEx::OnEndDrag(engine::ui::PointerEventData& data) {
    const engine::Handle<EventTriggerEx> self(this);
    EventTrigger::OnEndDrag(data);
    if (self && scroll) scroll->OnEndDrag(data);
}

}  // namespace game
