#pragma once
// TextTip: a short message for the player, shown in the panel "TextTipPanel" with the message as its one
// argument. The panel is opened through the panel hook that the UI sets (ThreadManager::showPanel);
// while it is unset the message is not shown. Main thread only.

#include <string>

namespace game {

class TextTip {
public:
    TextTip() = delete;
    static inline const std::string panelName = "TextTipPanel";

    static void Show(const std::string& message);
};

}  // namespace game
