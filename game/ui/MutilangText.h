#pragma once
// MutilangText: fills a text widget from the language table when the scene starts: the text of Key,
// formatted with `args` when it is not empty.

#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

namespace game {

class MutilangText : public engine::Component {
public:
    engine::Handle<engine::ui::Text> Text;  // (editor) the widget to fill
    std::string Key;                        // (editor) the key to look up
    std::string args;                       // (editor) one format argument; empty means none

protected:
    void Start() override;
};

}  // namespace game
