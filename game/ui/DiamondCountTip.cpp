/*
 * Subscribes the label to the wallet's change event in Start and removes the same object and
 * method pair in OnDestroy; every redraw goes through Refresh.
 */
#include "game/ui/DiamondCountTip.h"

#include <string>

#include "engine/platform/Application.h"
#include "game/core/GM.h"
#include "game/ui/DiamondBalance.h"

namespace game {

void DiamondCountTip::Start() {
    if (GM::ins && GM::ins->diamondBalance)
        GM::ins->diamondBalance->DiamondChangeEvent().Add(this, &DiamondCountTip::Refresh);
    // Draws the balance held now, without waiting for the first change.
    Refresh();
}

void DiamondCountTip::Refresh() {
    if (!text || !GM::ins || !GM::ins->diamondBalance) return;
    text->text = std::to_string(GM::ins->diamondBalance->DiamondAmount());
}

void DiamondCountTip::OnDestroy() {
    if (engine::Application::IsPlaying() && GM::ins && GM::ins->diamondBalance)
        GM::ins->diamondBalance->DiamondChangeEvent().Remove(this, &DiamondCountTip::Refresh);
}

}  // namespace game
