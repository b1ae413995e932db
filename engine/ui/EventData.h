#pragma once
// What the event system hands to the widgets, and the handler interfaces a component implements to
// receive it. Pointer events go to the first object, from the one under the pointer up through its
// ancestors, that has a component handling them, and then to every such component of that object;
// selection, move, submit, cancel and text events go to the components of the selected object.

#include <string_view>

#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class EventSystem;

struct BaseEventData {
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;
    EventSystem* eventSystem;
    // A handler that has dealt with the event marks it used.
    bool used = false;
    void Use() { used = true; }
};

// One pointer (a mouse or a touch). Positions are screen pixels from the lower-left corner.
struct PointerEventData : BaseEventData {
    using BaseEventData::BaseEventData;
    Vector2 position;
    Vector2 pressPosition;
    // The movement since the last event of this pointer.
    Vector2 delta;
    // The top-most raycast target under the pointer.
    Handle<SceneObject> pointerCurrentRaycast;
    // The raycast target the press landed on, and the object that took the press (its handler).
    Handle<SceneObject> rawPointerPress;
    Handle<SceneObject> pointerPress;
    Handle<SceneObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    int clickCount = 0;
};

enum class MoveDirection { Left, Up, Right, Down, None };

struct AxisEventData : BaseEventData {
    using BaseEventData::BaseEventData;
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect(BaseEventData& data) = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& data) = 0;
};
class MoveHandler {
public:
    virtual ~MoveHandler() = default;
    virtual void OnMove(AxisEventData& data) = 0;
};
class SubmitHandler {
public:
    virtual ~SubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& data) = 0;
};
class CancelHandler {
public:
    virtual ~CancelHandler() = default;
    virtual void OnCancel(BaseEventData& data) = 0;
};
// Characters typed this frame, as UTF-8; "\b" deletes backwards and "\n" (or "\r") is the Return key.
// The handler marks the data used when it took the characters.
class TextInputHandler {
public:
    virtual ~TextInputHandler() = default;
    virtual void OnTextInput(BaseEventData& data, std::string_view typed) = 0;
};

}  // namespace engine::ui
