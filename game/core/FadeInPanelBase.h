#pragma once
// FadeInPanelBase: the full-screen fade as the game's other parts use it (GM::fadeInPanel). The
// screens' FadeInPanel derives from it. Both fades run on real time and call back on a later frame,
// once their animation has ended; the callback is dropped once its owner dies.

#include "engine/scene/Scene.h"
#include "engine/signal/Lifetime.h"

namespace game {

class FadeInPanelBase : public engine::Component {
public:
    // Covers the screen, then calls `callback`.
    virtual void FadeOut(engine::OwnedFn<void()> callback) = 0;
    // Uncovers the screen, then calls `callback`.
    virtual void FadeIn(engine::OwnedFn<void()> callback) = 0;
};

}  // namespace game
