#pragma once
// Button: raises onClick when clicked by the pointer or submitted while selected, if it is active and
// interactable at that moment.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;

private:
    void Press();
};

}  // namespace engine::ui
