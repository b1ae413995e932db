#pragma once
// EventTrigger: editor-set reactions to the events of its object. Each entry names an event and holds
// the listeners it raises, with the event's data; entries run in their order. A trigger handles every
// kind of event it can list, with entries for it or not, so an ancestor does not get those events.

#include <deque>

#include "engine/scene/Scene.h"

#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

enum class EventTriggerType {
    PointerDown,
    PointerUp,
    PointerClick,
    Select,
    Deselect,
    Submit,
    Cancel,
    BeginDrag,
    Drag,
    EndDrag,
};

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public SelectHandler,
                     public DeselectHandler,
                     public SubmitHandler,
                     public CancelHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
public:
    struct Entry {
        EventTriggerType eventID;
        UIEvent<BaseEventData&> callback;
    };
    // A deque: a listener may add entries while its own runs (removing entries then is not allowed).
    std::deque<Entry> triggers;

    // Adds an entry for `type` and returns its listeners.
    UIEvent<BaseEventData&>& Add(EventTriggerType type);

    void OnPointerDown(PointerEventData& data) override { Run(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Run(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Run(EventTriggerType::PointerClick, data); }
    void OnSelect(BaseEventData& data) override { Run(EventTriggerType::Select, data); }
    void OnDeselect(BaseEventData& data) override { Run(EventTriggerType::Deselect, data); }
    void OnSubmit(BaseEventData& data) override { Run(EventTriggerType::Submit, data); }
    void OnCancel(BaseEventData& data) override { Run(EventTriggerType::Cancel, data); }
    void OnBeginDrag(PointerEventData& data) override { Run(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Run(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Run(EventTriggerType::EndDrag, data); }

protected:
    void Run(EventTriggerType type, BaseEventData& data);
};

}  // namespace engine::ui
