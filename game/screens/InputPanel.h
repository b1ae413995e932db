#pragma once
// InputPanel: the canvas of on-screen touch controls (GM::inputPanel): the stick, the attack and dash
// buttons with the dash cool-down, and the interact button that the player's controller shows while
// something is in reach. Once started (Init) it is hidden exactly while GM::hideInputCanvas has a
// holder, which the game state holds in Pause and Title.

#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "game/core/InputPanelBase.h"

namespace game {

class InputPanel : public InputPanelBase {
public:
    InputPanel() = default;
    // The copy takes the editor data; it follows the flag once it is started.

    engine::Handle<engine::ui::Canvas> canvas;  // (editor) the controls' canvas; no code reads it

    // Follows GM::hideInputCanvas from now on, starting with its current value. A second call changes
    // nothing more than applying the value again.
    void Init();
    // The panel's object is active exactly when `hide` is false.
    void ChangeHideState(bool hide);

private:
    engine::RunTime<bool> subscribed_;
};

// The stretched "InputPanel" under `canvas`: the stick ("Joystick" with its knob "joyTrans" and the
// graphic "JoyRenderer") at the lower left, and at the lower right the "attackButton", the
// "rushButton" with its cool-down "rushCd", and the hidden "interactiveButton". They feed the
// gamepad's left stick and its west, south and east buttons.
InputPanel& BuildInputPanel(engine::Transform& canvas);

}  // namespace game
