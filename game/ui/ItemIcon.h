#pragma once
// ItemIcon: the cell that shows one item of the item table: its icon, name and count. The icon loads
// by address (not cached); while it loads the image is hidden, and of several requests only the
// latest one's icon is shown, whatever order the loads end in. An empty address leaves the image as
// it is.

#include <memory>
#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/MultiBool.h"
#include "game/items/BagItemConfig.h"

namespace game {

class ButtonEx;

class ItemIcon : public engine::Component {
public:
    ItemIcon() = default;
    // A copy takes the editor data; it shows no item and waits for no icon.

    engine::Handle<engine::ui::Image> image;                           // (editor) the icon
    engine::Handle<engine::ui::Text> count;                            // (editor)
    engine::Handle<engine::ui::Text> nameText;                         // (editor)
    engine::Handle<ButtonEx> button;                                   // (editor)
    VoidNullFunction LoadSpriteOver;                                   // when an icon has arrived and shows
    engine::RunTime<std::shared_ptr<const BagItemConfig>> itemConfig;  // the item shown

    void SetConfig(std::shared_ptr<const BagItemConfig> item);
    // "×" and the count.
    void SetCount(int c);

private:
    void LoadIcon(const std::string& path);

    engine::RunTime<std::string> lastIconPath;  // the latest icon request
};

}  // namespace game
