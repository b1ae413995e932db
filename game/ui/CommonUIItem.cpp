/*
 * Passes on the main button's click and select events with the entry itself as argument, so one
 * handler can serve many rows.
 */
#include "game/ui/CommonUIItem.h"

#include "game/ui/ButtonEx.h"
#include "game/ui/ItemIcon.h"

namespace game {

void CommonUIItem::Init() {
    if (isInit) return;
    // Set before the button is checked, so an entry found without one is not wired by a later
    // call.
    isInit = true;
    ButtonEx* b = button.Get();
    if (!b) return;
    b->OnClickEvent.Remove(this, &CommonUIItem::OnButtonClick);
    b->OnClickEvent.Add(this, &CommonUIItem::OnButtonClick);
    b->OnSelectEvent.Remove(this, &CommonUIItem::OnButtonSelect);
    b->OnSelectEvent.Add(this, &CommonUIItem::OnButtonSelect);
}

void CommonUIItem::OnButtonClick() {
    OnClickEvent.Raise(*this);
}

void CommonUIItem::OnButtonSelect() {
    OnSelectEvent.Raise(*this);
}

}  // namespace game
