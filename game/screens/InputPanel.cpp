#include "game/screens/InputPanel.h"

#include "engine/platform/Log.h"
#include "game/core/GM.h"

namespace game {

void InputPanel::Init() {
    MultiBool* hide = GM::ins ? GM::ins->hideInputCanvas.get() : nullptr;
    if (!hide) {
        engine::Log::Error(
            "InputPanel: the game manager has no hideInputCanvas flag; the controls stay shown");
        ChangeHideState(false);
        return;
    }
    if (!subscribed_) hide->OnValueChange.Add(this, &InputPanel::ChangeHideState);
    subscribed_ = true;
    // The flag may be held already (a pause before the start of play): the controls then stay hidden.
    ChangeHideState(hide->Value());
}

void InputPanel::ChangeHideState(bool hide) {
    gameObject().SetActive(!hide);
}

}  // namespace game
