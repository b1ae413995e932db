#pragma once
// JoyRenderer: the graphic of the on-screen stick. While the stick's knob (joyTrans) is away from its
// rest place, the graphic stands where the knob stands; at rest it goes back to where it stood when it
// was created. It keeps its own enabled view of the "Gaming" map, which it never reads.

#include <memory>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/input/InputSystemControls.h"

namespace game {

class JoyRenderer : public engine::Component {
public:
    static constexpr bool kUpdates = true;
    // Below this squared distance from its rest place the knob is at rest.
    static constexpr float kRestDistanceSquared = 1e-10f;

    JoyRenderer() = default;
    // The copy takes the editor data; it makes its own input view when it is created.

    engine::Handle<engine::Transform> joyTrans;   // (editor) the stick's knob; at rest at local (0, 0, 0)
    engine::RunTime<engine::Vector2> defaultPos;  // the graphic's world x, y when it was created
    engine::RunTime<InputSystemControls::GamingActions> inputMap;  // its own view of "Gaming"; never read
    engine::Handle<engine::ui::Button> btn;                        // (editor) no code reads it

protected:
    void Awake() override;
    void Update() override;

private:
    engine::RunTime<std::unique_ptr<InputSystemControls>> controls_;
};

}  // namespace game
