#pragma once
// UIActionInputModule: the event system's input, read from the "UI" action map (InputActionsDefault):
// Navigate, Submit, Cancel, Point and Click, so the keyboard, the gamepad, the mouse and touches
// drive the panels. Characters typed go through TypeText, the way the platform's text input hands
// them over, and reach the selected control on the next frame. It sits beside the event system; the
// map is enabled while the module is.

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/EventSystem.h"
#include "game/input/InputActionsDefault.h"

namespace game {

class UIActionInputModule : public engine::ui::UIInputModule {
public:
    UIActionInputModule() = default;
    // A copy reads its own actions.

    // Characters typed (UTF-8; "\b" deletes, "\n" is the Return key), for the next frame.
    void TypeText(std::string_view utf8) { typed_ += utf8; }

    engine::ui::UIInputFrame ReadFrame() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RunTime<std::unique_ptr<InputActionsDefault>> controls_;
    engine::RunTime<std::string> typed_;
};

}  // namespace game
