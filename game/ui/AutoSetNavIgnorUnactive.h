#pragma once
// AutoSetNavIgnorUnactive: repairs explicit navigation links that point at hidden controls, so that a
// move skips them. It keeps every selectable under its object with the navigation it had when the
// component was made; each Set (and the step before the first frame) starts from that snapshot and
// replaces a link to a hidden control by the first shown one found further along the same direction
// (at most kMaxSteps links), or by none.

#include <utility>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"

namespace game {

class AutoSetNavIgnorUnactive : public engine::Component {
public:
    static constexpr int kMaxSteps = 22;

    AutoSetNavIgnorUnactive() = default;
    // A copy takes its own snapshot when it is made in its scene.

    bool startSet = false;  // (editor) no behaviour reads it

    void Set();

protected:
    void Awake() override;
    void Start() override { Set(); }

private:
    // In the order found: the control and its navigation when the component was made.
    engine::RunTime<std::vector<std::pair<engine::Handle<engine::ui::Selectable>, engine::ui::Navigation>>>
        defaultSetting;
};

}  // namespace game
