/*
 * Forwards the main button's click and select events as the entry's own, passing the entry along
 * so that one panel handler can serve many rows.
 */
#include "game/ui/CommonUIItem.h"

#include "game/ui/ButtonEx.h"
#include "game/ui/ItemIcon.h"

namespace game {

// Both events and isInit are left out, so a clone carries none of the original's subscribers and
// its own Init runs in full.
CommonUIItem::CommonUIItem(const CommonUIItem& other)
    : Component(other),
      image(other.image),
      tmps(other.tmps),
      buttons(other.buttons),
      gameObjects(other.gameObjects),
      behaviours(other.behaviours),
      canvasGroup(other.canvasGroup),
      toolConfig(other.toolConfig),
      anim(other.anim),
      layoutGroup(other.layoutGroup),
      layoutGroups(other.layoutGroups),
      itemIcons(other.itemIcons),
      message(other.message),
      id(other.id),
      objectValue(other.objectValue),
      button(other.button) {}

void CommonUIItem::Init() {
    if (isInit) return;
    // Set even when there is no button, so `button` has to be assigned before the first Init.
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
