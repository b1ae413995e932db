/*
 * Keeps toggles and their group consistent. Clicks and submits flip a toggle with notification,
 * code sets it silently, and both go through one setter that checks the group, stores the state,
 * updates the graphic, turns the others off and raises the event last. The group keeps no member
 * list; it searches the active scene on each call.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    Scene* scene = SceneManager::Active();
    if (!scene) return out;
    for (Toggle* t : scene->FindObjectsOfType<Toggle>())
        if (t->group_.Get() == this && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Toggles())
        if (t->isOn_) return true;
    return false;
}

bool Toggle::InActiveGroup() const {
    ToggleGroup* g = group_.Get();
    return g && g->isActiveAndEnabled() && isActiveAndEnabled();
}

void Toggle::SetGroup(ToggleGroup* group) {
    group_ = group;
    if (isOn_ && InActiveGroup())
        for (Toggle* other : group->Toggles())
            if (other != this && other->isOn_) other->Set(false, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // Refuses to turn off the group's last toggle that is on. An inactive toggle or group skips
    // this check.
    if (!on && InActiveGroup() && !group_->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* other : group_->Toggles()) otherOn |= other != this && other->isOn_;
        if (!otherOn) return;
    }
    // Must be stored before the others are turned off: their own check above then finds this
    // toggle on and lets them go off.
    isOn_ = on;
    ShowGraphic();
    if (on && InActiveGroup()) {
        // Listeners of the other toggles may destroy this one, so it is tested after each call,
        // before its members are used again.
        const Handle<Toggle> self(this);
        for (Toggle* other : group_->Toggles()) {
            if (other != this && other->isOn_) other->Set(false, notify);
            if (!self) return;
        }
    }
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() const {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::Flip() {
    if (IsActive() && IsInteractable()) Set(!isOn_, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    Flip();
}

void Toggle::OnSubmit(BaseEventData&) {
    Flip();
}

}  // namespace engine::ui
