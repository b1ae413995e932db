#pragma once
// DiamondCountTip: the label that shows the wallet's diamonds (GM::diamondBalance), refreshed on
// every change the wallet announces, from its first frame until it is destroyed. Without a wallet or
// a text it shows nothing.

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

namespace game {

class DiamondCountTip : public engine::Component {
public:
    DiamondCountTip() = default;

    engine::Handle<engine::ui::Text> text;  // (editor)

    void Refresh();
    // For a button wired in the scene; does nothing.
    void OnClick() {}

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
