#pragma once
// FadeInPanel: the full-screen fade of the scene (GM::fadeInPanel) around teleports, sleep, crafting
// and the player's death. FadeOut covers the screen and FadeIn uncovers it, through the scene's
// full-screen transition on real time, so both run while the game is paused. The names pair
// crosswise: the end of a cover calls the callback of the last FadeOut (fadeInCallBack), the end of an
// uncover that of the last FadeIn (fadeOutCallback).
//
// A callback stays stored after it has run, until the next call of its kind replaces it; it is
// dropped once its owner has died.

#include "engine/scene/Handle.h"
#include "engine/signal/Lifetime.h"
#include "game/core/FadeInPanelBase.h"
#include "game/screens/ScreenTransition.h"

namespace game {

class FadeInPanel : public FadeInPanelBase {
public:
    FadeInPanel() = default;
    // The copy takes the editor data; it stores no callback and subscribes when it is created.

    engine::Handle<ScreenTransition> screenTransition;         // (editor)
    engine::RunTime<engine::OwnedFn<void()>> fadeOutCallback;  // called when an uncover ends
    engine::RunTime<engine::OwnedFn<void()>> fadeInCallBack;   // called when a cover ends

    void FadeOut(engine::OwnedFn<void()> callback) override;
    void FadeIn(engine::OwnedFn<void()> callback) override;
    void FadeInComplet();
    void FadeOutComplet();

protected:
    void Awake() override;
};

// The stretched "FadeInPanel" under `canvas`, with its transition and the black "cover", uncovered.
FadeInPanel& BuildFadeInPanel(engine::Transform& canvas);

}  // namespace game
