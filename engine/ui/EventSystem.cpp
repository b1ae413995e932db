/*
 * Turns one frame of interface input into calls on the handler components of scene objects.
 * RunFrameStep hands the current system to Process, which reads one input module and runs the
 * pointer, text and navigation stages in that order. Targets come from a raycast for the pointer
 * and from selected_ for the rest, and the Execute helpers make the calls. pointer_ carries one
 * press through its moves to its release, so Press must fill it before a drag or click can happen.
 * Handlers may destroy objects, including the event system, so handles are read again between
 * calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/platform/Log.h"
#include "engine/time/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {

// Ordered by when each system was enabled, so the last live entry is the current one.
std::vector<Handle<EventSystem>>& Enabled() {
    static std::vector<Handle<EventSystem>> systems;
    return systems;
}

// The live, active and enabled components of `object` that handle H, as handles: a handler may
// destroy what the next one would be.
template <class H>
std::vector<Handle<Component>> HandlersOn(const SceneObject* object) {
    // A null or inactive object gives an empty list, which lets callers pass the result of a
    // failed raycast or an empty selection straight in.
    std::vector<Handle<Component>> out;
    if (!object || !object->activeInHierarchy()) return out;
    for (const auto& c : object->Components())
        if (c->isActiveAndEnabled() && ComponentCast<H>(c.get())) out.emplace_back(c.get());
    return out;
}

// The first object from `object` up through its ancestors that has a handler of H.
template <class H>
SceneObject* HandlerObject(SceneObject* object) {
    for (SceneObject* o = object; o;
         o = o->transform().Parent() ? &o->transform().Parent()->gameObject() : nullptr)
        if (!HandlersOn<H>(o).empty()) return o;
    return nullptr;
}

// Calls every handler of H on `object`; true when there was one.
template <class H, class D>
bool Execute(SceneObject* object, D& data, const std::function<void(H&, D&)>& call) {
    // The list is taken before the first call, so a handler added during the calls has to wait for
    // the next event.
    const auto handlers = HandlersOn<H>(object);
    for (const auto& h : handlers)
        if (Component* c = h.Get(); c && c->isActiveAndEnabled()) call(*ComponentCast<H>(c), data);
    // Tells whether there were handlers at the start, even if an earlier one disabled or destroyed
    // the others before their turn.
    return !handlers.empty();
}

// Calls the handlers of H on the first object up from `object` that has one; returns that object.
template <class H, class D>
SceneObject* ExecuteHierarchy(SceneObject* object, D& data, const std::function<void(H&, D&)>& call) {
    SceneObject* target = HandlerObject<H>(object);
    if (target) Execute<H, D>(target, data, call);
    return target;
}

// Adds a parent's graphics before its children's, which is drawing order; RaycastAll relies on
// this when it reverses the list. An inactive object cuts off its whole subtree.
void CollectHits(SceneObject& object, Vector2 point, std::vector<Graphic*>& hits) {
    if (!object.activeInHierarchy()) return;
    for (Graphic* g : object.EachComponent<Graphic>())
        if (g->Raycast(point)) hits.push_back(g);
    for (Transform* child : object.transform().Children())
        if (child->IsAlive()) CollectHits(child->gameObject(), point, hits);
}

}  // namespace

// ---- UIInputFeed ----

void UIInputFeed::PressPointer(Vector2 position) {
    frame_.pointerPosition = position;
    frame_.pointerPressed = true;
}

// Leaves the position alone, so the release happens wherever the pointer was last put.
void UIInputFeed::ReleasePointer() {
    frame_.pointerReleased = true;
}

void UIInputFeed::Tap(Vector2 position) {
    PressPointer(position);
    ReleasePointer();
}

UIInputFrame UIInputFeed::ReadFrame() {
    UIInputFrame out = frame_;
    // Only the one-frame values are cleared, after the copy is made; a second read in the same
    // frame would find no presses and no text.
    frame_.submit = frame_.cancel = frame_.pointerPressed = frame_.pointerReleased = false;
    frame_.typed.clear();
    return out;
}

// ---- EventSystem ----

EventSystem::EventSystem() {
    RegisterFrameStep();
}

EventSystem* EventSystem::current() {
    auto& systems = Enabled();
    // Handles of destroyed systems go first, so that back() is a live one.
    std::erase_if(systems, [](const Handle<EventSystem>& h) { return !h; });
    return systems.empty() ? nullptr : systems.back().Get();
}

void EventSystem::OnEnable() {
    // Removing the old entry avoids duplicates and moves a re-enabled system to the end: with A
    // and B listed, enabling A again gives B, A.
    std::erase(Enabled(), Handle<EventSystem>(this));
    Enabled().emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Enabled(), Handle<EventSystem>(this));
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    if (selecting_) {
        Log::Error("EventSystem.SetSelectedGameObject: a selection is already changing; \"" +
                   (object ? object->name() : std::string("none")) + "\" is not selected");
        return;
    }
    // Selecting the same object again calls no handlers. A destroyed selection reads as null, so
    // clearing it also stops here.
    if (object == selected_.Get()) return;
    selecting_ = true;
    BaseEventData data(this);
    // selected_ still names the old object during OnDeselect and already names the new one during
    // OnSelect.
    Execute<DeselectHandler, BaseEventData>(selected_.Get(), data,
                                            [](DeselectHandler& h, BaseEventData& d) { h.OnDeselect(d); });
    selected_ = object;
    Execute<SelectHandler, BaseEventData>(object, data,
                                          [](SelectHandler& h, BaseEventData& d) { h.OnSelect(d); });
    selecting_ = false;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Graphic*> out;
    auto canvases = Canvas::RootCanvases();
    // Both levels are reversed: root canvases A (a1, a2) and B (b1, b2) come out as b2, b1, a2,
    // a1.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Graphic*> hits;
        CollectHits((*it)->gameObject(), screenPoint, hits);
        // Later in the hierarchy is drawn later, so it is on top.
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

SceneObject* EventSystem::RaycastTop(Vector2 screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void EventSystem::Process(float realDeltaSeconds) {
    UIInputModule* module = nullptr;
    // The first active and enabled module supplies the input; any further ones are not read.
    for (UIInputModule* m : gameObject().EachComponent<UIInputModule>())
        if (m->isActiveAndEnabled()) {
            module = m;
            break;
        }
    if (!module) return;
    const UIInputFrame in = module->ReadFrame();
    // Any handler called below may destroy this component, so the handle is tested before members
    // are touched again.
    const Handle<EventSystem> self(this);
    ProcessPointer(in);
    if (!self) return;
    const bool typedTaken = ProcessText(in.typed);
    // With sendNavigationEvents off, the pointer and typed text still work; moves, submit and
    // cancel stop.
    if (!self || !sendNavigationEvents) return;
    if (typedTaken) {
        // The held direction is noted, so it does not move once the typing stops.
        lastMove_ = MoveDirection::None;
        return;
    }
    ProcessMove(in.navigate, realDeltaSeconds);
    if (!self) return;
    // Submit and cancel share this data, but the selection is read anew for each, so a cancel
    // follows a selection changed by the submit.
    BaseEventData data(this);
    if (in.submit)
        Execute<SubmitHandler, BaseEventData>(selected_.Get(), data,
                                              [](SubmitHandler& h, BaseEventData& d) { h.OnSubmit(d); });
    if (!self) return;
    if (in.cancel)
        Execute<CancelHandler, BaseEventData>(selected_.Get(), data,
                                              [](CancelHandler& h, BaseEventData& d) { h.OnCancel(d); });
}

void EventSystem::ProcessPointer(const UIInputFrame& in) {
    const Vector2 at = in.pointerPosition;
    if (in.pointerPressed && in.pointerReleased) {
        // Both within one frame: a pointer that was down lifts first, else it taps.
        if (pointerDown_) {
            Release(at);
            Press(at);
        } else {
            Press(at);
            Release(at);
        }
    } else if (in.pointerPressed) {
        // The press before this one never got its release, so it is ended first; Press would
        // overwrite its data.
        if (pointerDown_) Release(at);
        Press(at);
    } else if (in.pointerReleased) {
        // The last stretch of movement counts before the release: 12 pixels covered in this frame,
        // at a threshold of 10, start a drag and rule out the click.
        MovePointerTo(at);
        Release(at);
    } else {
        MovePointerTo(at);
    }
}

void EventSystem::Press(Vector2 position) {
    PointerEventData& p = pointer_;
    // Fresh data drops whatever the previous press left behind.
    p = PointerEventData(this);
    p.position = p.pressPosition = position;
    pointerDown_ = true;
    SceneObject* hit = RaycastTop(position);
    p.pointerCurrentRaycast = hit;
    p.rawPointerPress = hit;
    // A press on anything but the selected object (or a part of it) gives up the selection.
    if (HandlerObject<SelectHandler>(hit) != selected_.Get()) SetSelectedGameObject(nullptr);
    SceneObject* press = ExecuteHierarchy<PointerDownHandler, PointerEventData>(
        hit, p, [](PointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    // An object that handles clicks but not pointer-down still becomes the pressed object,
    // otherwise it could not be clicked.
    if (!press) press = HandlerObject<PointerClickHandler>(hit);
    p.pointerPress = press;
    p.eligibleForClick = true;
    // The drag target is fixed here and stays the same wherever the pointer goes later.
    p.pointerDrag = HandlerObject<DragHandler>(hit);
    p.dragging = false;
}

void EventSystem::MovePointerTo(Vector2 position) {
    PointerEventData& p = pointer_;
    // The delta needs the old position, so it is taken before the position is overwritten. This
    // also runs while the pointer is up, which keeps the next delta to one frame's movement.
    p.delta = position - p.position;
    p.position = position;
    if (!pointerDown_) return;
    SceneObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    // Distance is measured from the press point, not from the last frame, and compared squared:
    // with a threshold of 10, a move of (6, 8) gives 100 >= 100 and starts the drag.
    if (!p.dragging && (position - p.pressPosition).SqrMagnitude() >= dragThreshold * dragThreshold) {
        p.dragging = true;
        Execute<BeginDragHandler, PointerEventData>(
            drag, p, [](BeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
        // The handles are read again because OnBeginDrag may have destroyed either object.
        if (SceneObject* pressed = p.pointerPress.Get(); pressed && pressed != p.pointerDrag.Get()) {
            // Another object took the drag: the press ends without a click.
            Execute<PointerUpHandler, PointerEventData>(
                pressed, p, [](PointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
            p.pointerPress.Reset();
        }
        // Applies even when the same object takes both press and drag, so a drag does not end in a
        // click.
        p.eligibleForClick = false;
    }
    // The frame that begins a drag also sends its first OnDrag; a pointer held still sends none.
    if (p.dragging && p.delta != Vector2::Zero())
        Execute<DragHandler, PointerEventData>(p.pointerDrag.Get(), p,
                                               [](DragHandler& h, PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::Release(Vector2 position) {
    PointerEventData& p = pointer_;
    p.position = position;
    pointerDown_ = false;
    SceneObject* hit = RaycastTop(position);
    p.pointerCurrentRaycast = hit;
    // Null when nothing took the press, or when a drag on another object already ended it; then
    // neither pointer-up nor click is sent.
    SceneObject* pressed = p.pointerPress.Get();
    Execute<PointerUpHandler, PointerEventData>(
        pressed, p, [](PointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    // The hit is resolved up to its click handler, so pressing a button and releasing over its
    // label is still a click. The last test catches an object destroyed by its own OnPointerUp.
    if (pressed && p.eligibleForClick && HandlerObject<PointerClickHandler>(hit) == pressed &&
        p.pointerPress.Get()) {
        p.clickCount = 1;
        Execute<PointerClickHandler, PointerEventData>(
            pressed, p, [](PointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    }
    // The drag ends after the pointer-up, while pointerDrag is still set; the resets below must
    // stay last.
    if (p.dragging)
        Execute<EndDragHandler, PointerEventData>(
            p.pointerDrag.Get(), p, [](EndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
    p.pointerDrag.Reset();
    p.dragging = false;
    p.eligibleForClick = false;
}

bool EventSystem::ProcessText(const std::string& typed) {
    if (typed.empty()) return false;
    BaseEventData data(this);
    Execute<TextInputHandler, BaseEventData>(
        selected_.Get(), data, [&typed](TextInputHandler& h, BaseEventData& d) { h.OnTextInput(d, typed); });
    // A text handler sets used to claim the frame, which makes Process skip navigation, submit and
    // cancel.
    return data.used;
}

void EventSystem::ProcessMove(Vector2 navigate, float realDelta) {
    MoveDirection dir = MoveDirection::None;
    // With the dead zone at 0.6, (0.5, 0.3) gives 0.34 < 0.36 and is ignored, while (0.5, 0.4)
    // gives 0.41 and counts. The zero test matters when the dead zone is 0.
    if (navigate.SqrMagnitude() >= moveDeadzone * moveDeadzone && navigate != Vector2::Zero()) {
        // An exact diagonal goes to the vertical axis: (0.7, 0.7) is Up.
        if (std::fabs(navigate.x) > std::fabs(navigate.y))
            dir = navigate.x > 0 ? MoveDirection::Right : MoveDirection::Left;
        else
            dir = navigate.y > 0 ? MoveDirection::Up : MoveDirection::Down;
    }
    if (dir == MoveDirection::None) {
        // Forgetting the direction makes the next push move at once, even the same way.
        lastMove_ = dir;
        return;
    }
    bool move = false;
    if (dir != lastMove_) {
        move = true;
        heldFor_ = 0;
        nextRepeat_ = repeatDelay;
    } else {
        heldFor_ += realDelta;
        // With a delay of 0.5 and a rate of 0.1, a held direction moves at 0, 0.5, 0.6 and 0.7
        // seconds. The small tolerance absorbs rounding in the summed frame times.
        if (heldFor_ + 1e-6f >= nextRepeat_) {
            move = true;
            // The next time is counted from the schedule, not from heldFor_, so late frames do not
            // add drift. The floor keeps it advancing when repeatRate is 0 or negative.
            nextRepeat_ += std::max(repeatRate, 1e-3f);
        }
    }
    lastMove_ = dir;
    if (!move) return;
    AxisEventData data(this);
    data.moveVector = navigate;
    data.moveDir = dir;
    Execute<MoveHandler, AxisEventData>(selected_.Get(), data,
                                        [](MoveHandler& h, AxisEventData& d) { h.OnMove(d); });
}

void EventSystem::RegisterFrameStep() {
    Engine::Register(FrameSlot::UiNavigation, &EventSystem::RunFrameStep);
}

void EventSystem::RunFrameStep() {
    // Layouts come first so that the raycasts below test up-to-date rectangles.
    Canvas::UpdateCanvases();
    if (EventSystem* system = current(); system && system->isActiveAndEnabled())
        system->Process(Time::unscaledDeltaTime());
}

}  // namespace engine::ui
