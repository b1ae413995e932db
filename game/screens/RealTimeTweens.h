/*
 * Builds the tweens that move, fade and scale widgets. Each function joins a getter, a setter, an
 * end value and a duration, then passes the tween through RealTime for its clock and ease. The
 * getters and setters hold the target by reference, and the same target is given to the tween as
 * its owner, so the tween must not outlive it.
 */
#pragma once
// The real-time tweens the bag and equipment panels animate with: they run on while the game is
// paused, and each belongs to the widget it drives.

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game::screentweens {

// Returns the tween it was given, so a caller can wrap a new tween in it and still chain or kill
// the result.
inline engine::TweenPtr RealTime(engine::TweenPtr tween, engine::Ease ease = engine::Ease::OutQuad) {
    tween->SetUpdate(true).SetEase(ease);
    return tween;
}

inline engine::TweenPtr AnchoredXTo(engine::ui::RectTransform& rt, float end, float seconds,
                                    engine::Ease ease = engine::Ease::OutQuad) {
    return RealTime(engine::Tweens::To(
                        rt, [&rt] { return rt.anchoredPosition().x; },
                        [&rt](float x) { rt.SetAnchoredPositionX(x); }, end, seconds),
                    ease);
}

inline engine::TweenPtr LocalYTo(engine::Transform& t, float end, float seconds, engine::Ease ease) {
    return RealTime(engine::Tweens::To(
                        t, [&t] { return t.localPosition().y; },
                        [&t](float y) {
                            // The position is read again at every step and only y is replaced, so
                            // x and z can be changed by something else while this runs.
                            engine::Vector3 p = t.localPosition();
                            p.y = y;
                            t.SetLocalPosition(p);
                        },
                        end, seconds),
                    ease);
}

inline engine::TweenPtr WorldXTo(engine::Transform& t, float end, float seconds, engine::Ease ease) {
    return RealTime(engine::Tweens::To(
                        t, [&t] { return t.position().x; },
                        [&t](float x) {
                            // The end is a world x. If the parent moves during the tween, the next
                            // step still puts the object at the world x for that moment.
                            engine::Vector3 p = t.position();
                            p.x = x;
                            t.SetPosition(p);
                        },
                        end, seconds),
                    ease);
}

inline engine::TweenPtr AlphaTo(engine::ui::CanvasGroup& group, float end, float seconds,
                                engine::Ease ease = engine::Ease::OutQuad) {
    return RealTime(engine::Tweens::To(
                        group, [&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); },
                        end, seconds),
                    ease);
}

// The graphic's alpha only; its colour channels stay.
inline engine::TweenPtr FadeTo(engine::ui::Graphic& graphic, float end, float seconds) {
    return RealTime(engine::Tweens::To(
        graphic, [&graphic] { return graphic.color.a; }, [&graphic](float a) { graphic.color.a = a; }, end,
        seconds));
}

// All three axes end at the same value but start from their own: from (0.5, 1, 1) to 1, only x
// changes.
inline engine::TweenPtr ScaleTo(engine::Transform& t, float end, float seconds) {
    return RealTime(engine::Tweens::To(
        t, [&t] { return t.localScale(); }, [&t](engine::Vector3 s) { t.SetLocalScale(s); },
        engine::Vector3{end, end, end}, seconds));
}

}  // namespace game::screentweens
