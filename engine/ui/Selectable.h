#pragma once
// Selectable: the base of every control that takes the selection (buttons, toggles, sliders, input
// fields). A press on an interactable control selects it unless its navigation mode is None; a move
// of the selection goes to the control's neighbour in that direction:
//   Explicit: the neighbour linked for that direction (none when the link is empty);
//   Automatic, Horizontal (left and right only), Vertical (up and down only): the nearest active,
//     interactable control in that direction by screen position, scored by how far ahead and how
//     close it lies (directions are the screen's, whatever the control's rotation); with wrapAround
//     in Horizontal or Vertical mode, a move past the last control goes to the one farthest back.
// The selection moves only to a neighbour that is active and enabled. Interactable means the
// control's own flag and every canvas group above it allow interaction.

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class Graphic;
class Selectable;

struct Navigation {
    enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    bool wrapAround = false;
    Handle<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
public:
    Navigation navigation;
    bool interactable = true;
    // The graphic that shows the control's state; optional.
    Handle<Graphic> targetGraphic;

    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    // Whether the current event system has this control's object selected.
    bool IsSelected() const;

    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;
    // The automatic neighbour in a screen direction (a unit vector), or nullptr.
    Selectable* FindSelectable(Vector2 direction) const;

    // Selects this control through the current event system.
    virtual void Select();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnMove(AxisEventData& data) override;

protected:
    // Moves the selection to `target` when it is active; marks the event used then.
    void Navigate(AxisEventData& data, Selectable* target);
};

}  // namespace engine::ui
