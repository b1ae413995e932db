#pragma once
// EventTriggerEx: an event trigger that passes drags on to its scroll view (on its own object or the
// nearest ancestor with one, found before its first frame), after its own entries for them, so a list
// stays scrollable by dragging on an entry that has trigger entries.

#include "engine/scene/Handle.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class EventTriggerEx : public engine::ui::EventTrigger {
public:
    engine::Handle<engine::ui::ScrollRect> scroll;

    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;

protected:
    void Start() override { scroll = GetComponentInParent<engine::ui::ScrollRect>(); }
};

}  // namespace game
