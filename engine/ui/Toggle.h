#pragma once
// Toggle: an on/off control, optionally one of a ToggleGroup. A click or a submit flips it and
// raises onValueChanged; SetIsOn from code changes it without raising anything. In a group, turning
// one toggle on turns the group's other active toggles off (raising their events when a click did
// it); unless the group allows switching off, its last toggle that is on stays on.

#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The active, enabled toggles of the active scene that belong to this group.
    std::vector<Toggle*> Toggles() const;
    bool AnyTogglesOn() const;
};

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    UIEvent<bool> onValueChanged;
    // Shown while the toggle is on (enabled / disabled with it); optional.
    Handle<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // From code: never raises onValueChanged.
    void SetIsOn(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    // Joins `group` (nullptr: none); a toggle that is on turns the group's others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void Flip();
    void ShowGraphic() const;
    bool InActiveGroup() const;

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace engine::ui
