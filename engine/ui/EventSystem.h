#pragma once
// EventSystem: the selection and the input of the screen interface. It keeps the selected object
// (selecting calls the select handlers of its components, and the deselect handlers of the one
// before), and once a frame it reads its object's input module and hands the input to the widgets:
//   1. the pointer: a press goes to the top-most raycast target under it (Canvas.h gives the drawing
//      order); a press away from the selected object gives up the selection; a release over the object
//      that took the press clicks it; a press that moves dragThreshold pixels starts a drag (for the
//      nearest drag handler up from the target) and is no click any more;
//   2. typed characters, to the selected object;
//   3. unless the selected object took typed characters this frame: the navigate vector moves the
//      selection (once when it points a new way, then after repeatDelay every repeatRate seconds of
//      real time while held), and submit and cancel go to the selected object.
// The interface's frame step applies the canvases' layouts that changed (Canvas::UpdateCanvases) and
// then runs the current event system;
// RegisterFrameStep puts it in the frame's UI navigation slot, after the input actions. Main thread
// only.

#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class Graphic;

// One frame of interface input. Positions are screen pixels from the lower-left corner.
struct UIInputFrame {
    // Held direction, -1..1 on each axis.
    Vector2 navigate;
    // Went down this frame.
    bool submit = false;
    bool cancel = false;
    Vector2 pointerPosition;
    // The pointer went down / up this frame (both: a tap within one frame).
    bool pointerPressed = false;
    bool pointerReleased = false;
    // Characters typed this frame (see TextInputHandler).
    std::string typed;
};

// Where an event system gets its input: a component on the event system's object. The game feeds
// one from its interface action map; tests feed UIInputFeed directly.
class UIInputModule : public Component {
public:
    // This frame's input; called once a frame by the event system.
    virtual UIInputFrame ReadFrame() = 0;
};

// An input module fed by calls. Presses, releases, submits, cancels and typed characters fed since the
// last frame are that frame's input; the navigate direction and the pointer's place hold until changed.
class UIInputFeed : public UIInputModule {
public:
    void SetNavigate(Vector2 direction) { frame_.navigate = direction; }
    void PressSubmit() { frame_.submit = true; }
    void PressCancel() { frame_.cancel = true; }
    void MovePointer(Vector2 position) { frame_.pointerPosition = position; }
    void PressPointer(Vector2 position);
    void ReleasePointer();
    // A press and a release at `position` in the same frame.
    void Tap(Vector2 position);
    void Type(std::string_view utf8) { frame_.typed += utf8; }

    UIInputFrame ReadFrame() override;

private:
    UIInputFrame frame_;
};

class EventSystem : public Component {
public:
    EventSystem();

    // The event system enabled last that is still enabled, or nullptr.
    static EventSystem* current();

    bool sendNavigationEvents = true;
    // Real seconds before a held direction repeats, and between repeats.
    float repeatDelay = 0.5f;
    float repeatRate = 0.1f;
    // Navigate vectors shorter than this move nothing.
    float moveDeadzone = 0.6f;
    // Pixels a pressed pointer moves before a drag starts.
    float dragThreshold = 10;

    // The selected object; nullptr when none (or once it was destroyed).
    SceneObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Selects `object` (nullptr: nothing). A call made while a selection is changing is refused with
    // an error, so select and deselect handlers cannot start a second change.
    void SetSelectedGameObject(SceneObject* object);
    bool alreadySelecting() const { return selecting_; }

    // Raycast targets under a screen point, the top-most first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    // The object of the top-most raycast target under a screen point, or nullptr.
    static SceneObject* RaycastTop(Vector2 screenPoint);

    // One frame of input (the frame step calls it on the current event system).
    void Process(float realDeltaSeconds);

    // Puts the interface's frame step into the frame function, once per process. Canvases and event
    // systems call it when they are made.
    static void RegisterFrameStep();
    // The frame step: the canvases' layouts that changed, then the current event system's input.
    static void RunFrameStep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessPointer(const UIInputFrame& in);
    void Press(Vector2 position);
    void MovePointerTo(Vector2 position);
    void Release(Vector2 position);
    bool ProcessText(const std::string& typed);
    void ProcessMove(Vector2 navigate, float realDelta);

    RunTime<Handle<SceneObject>> selected_;
    RunTime<bool> selecting_;
    RunTime<PointerEventData> pointer_;
    RunTime<bool> pointerDown_;
    RunTime<MoveDirection, MoveDirection::None> lastMove_;
    RunTime<float> heldFor_;
    RunTime<float> nextRepeat_;
};

}  // namespace engine::ui
