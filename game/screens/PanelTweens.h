#pragma once
// The real-time tweens that the save-point and crafting panels animate their views with. Each is
// owned by what it drives.

#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace game::paneltweens {

// Kills the running tweens of a view and empties its list.
inline void Restart(std::vector<engine::TweenPtr>& tweens) {
    auto running = std::move(tweens);
    tweens.clear();
    for (const engine::TweenPtr& t : running) t->Kill(false);
}

// The local z angle in (-180, 180], so a turn back to 0 takes the short way.
inline float ZAngle(const engine::Transform& t) {
    float z = t.localEulerAngles().z;
    while (z > 180) z -= 360;
    while (z <= -180) z += 360;
    return z;
}

inline engine::TweenPtr TurnZ(engine::ui::RectTransform& rt, float to, float seconds, engine::Ease ease) {
    engine::Transform& t = rt.transform();
    auto tween = engine::Tweens::To(
        rt, [&t] { return ZAngle(t); },
        [&t](float z) {
            t.SetLocalEulerAngles({0, 0, z});
        },
        to, seconds);
    tween->SetUpdate(true).SetEase(ease);
    return tween;
}

inline engine::TweenPtr ScaleTo(engine::ui::RectTransform& rt, float to, float seconds, engine::Ease ease) {
    engine::Transform& t = rt.transform();
    auto tween = engine::Tweens::To(
        rt, [&t] { return t.localScale(); }, [&t](engine::Vector3 s) { t.SetLocalScale(s); },
        engine::Vector3{to, to, to}, seconds);
    tween->SetUpdate(true).SetEase(ease);
    return tween;
}

inline engine::TweenPtr SlideXTo(engine::ui::RectTransform& rt, float to, float seconds, engine::Ease ease) {
    auto tween = engine::Tweens::To(
        rt, [&rt] { return rt.anchoredPosition().x; }, [&rt](float x) { rt.SetAnchoredPositionX(x); }, to,
        seconds);
    tween->SetUpdate(true).SetEase(ease);
    return tween;
}

inline engine::TweenPtr FadeTo(engine::ui::CanvasGroup& group, float to, float seconds, engine::Ease ease) {
    auto tween = engine::Tweens::To(
        group, [&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); }, to, seconds);
    tween->SetUpdate(true).SetEase(ease);
    return tween;
}

}  // namespace game::paneltweens
