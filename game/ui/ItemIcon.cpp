/*
 * SetConfig fills the cell from an item and starts the icon load; the load's callback later sets
 * the sprite, shows the image and raises LoadSpriteOver. `lastIconPath` ties the two halves
 * together.
 */
#include "game/ui/ItemIcon.h"

#include "engine/assets/Texture2D.h"
#include "engine/platform/Log.h"
#include "game/core/AssetsManager.h"

namespace game {

void ItemIcon::SetConfig(std::shared_ptr<const BagItemConfig> item) {
    if (!item) {
        engine::Log::Error("ItemIcon.SetConfig: no item to show on \"" + gameObject().name() + "\"");
        return;
    }
    itemConfig = std::move(item);
    LoadIcon(itemConfig->iconPath);
    if (nameText) nameText->text = itemConfig->GetName();
    // Blank until SetCount runs, so a reused cell does not keep the previous item's count.
    if (count) count->text = "";
}

void ItemIcon::SetCount(int c) {
    if (count) count->text = "×" + std::to_string(c);
}

void ItemIcon::LoadIcon(const std::string& path) {
    if (path.empty()) return;
    // Set before the load starts: if A is requested and then B, A's callback finds B here and
    // returns.
    lastIconPath = path;
    if (image) image->SetEnabled(false);
    AssetsManager::LoadAssets<engine::Sprite>(
        *this, path,
        [this, path](std::shared_ptr<engine::Sprite> sprite) {
            // A failed load leaves the image hidden; an older request's icon is not shown.
            if (!sprite || path != lastIconPath) return;
            if (engine::ui::Image* shown = image.Get()) {
                shown->sprite = std::move(sprite);
                shown->SetEnabled(true);
            }
            LoadSpriteOver.Raise();
        },
        false);
}

}  // namespace game
