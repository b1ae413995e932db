/*
 * Records a door's wanted state, then tweens its panel's local y to the matching height.
 */
#include "game/world/littleDoor.h"

#include "engine/tween/Tween.h"

namespace game {

void littleDoor::Start() {
    SlideTo(isOpen ? kOpenY : kClosedY);
}

void littleDoor::Open() {
    isOpen = true;
    SlideTo(kOpenY);
}

void littleDoor::Close() {
    isOpen = false;
    SlideTo(kClosedY);
}

void littleDoor::SlideTo(float y) {
    engine::Transform* panel = doorTrans.Get();
    if (!panel) return;
    engine::Tweens::To(
        *panel, [panel] { return panel->localPosition().y; },
        [panel](float v) {
            // Reads the position anew on each step, so x and z changed during the slide are kept.
            engine::Vector3 p = panel->localPosition();
            p.y = v;
            panel->SetLocalPosition(p);
        },
        y, kSlideTime);
}

}  // namespace game
