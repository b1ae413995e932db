#include "game/world/Gear.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The shortest rotation that turns `from` onto `to`.
engine::Quaternion FromToRotation(engine::Vector3 from, engine::Vector3 to) {
    const engine::Vector3 a = from.Normalized();
    const engine::Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0 || b.SqrMagnitude() == 0) return engine::Quaternion::Identity();
    const float cosine = std::clamp(engine::Vector3::Dot(a, b), -1.0f, 1.0f);
    engine::Vector3 axis = engine::Vector3::Cross(a, b);
    if (axis.SqrMagnitude() < 1e-12f) {
        if (cosine > 0) return engine::Quaternion::Identity();
        // Opposite: half a turn about an axis across `a`, the world's up where it can, so nothing is
        // turned upside down.
        const engine::Vector3 up = engine::Vector3::Up();
        axis = up - a * engine::Vector3::Dot(a, up);
        if (axis.SqrMagnitude() < 1e-6f) axis = engine::Vector3::Cross(a, engine::Vector3::Right());
    }
    return engine::Quaternion::AngleAxis(std::acos(cosine) * engine::Quaternion::kRadToDeg, axis);
}

// A move of `t` owned by `t`, so a gear that goes ends its run.
engine::TweenPtr MoveTo(engine::Transform& t, engine::Vector3 to, float duration, engine::Ease ease) {
    engine::Transform* moved = &t;
    auto tween = engine::Tweens::To(
        t, [moved] { return moved->position(); }, [moved](engine::Vector3 p) { moved->SetPosition(p); }, to,
        duration);
    tween->SetEase(ease);
    return tween;
}

}  // namespace

void Gear::Start() {
    if (!A || !B || !Chilun) return;
    const engine::Vector3 a = A->position();
    const engine::Vector3 b = B->position();
    const engine::Vector3 along = a - b;

    Chilun->SetPosition(a);
    Chilun->SetRotation(FromToRotation(engine::Vector3::Right(), along));
    if (Rail) {
        Rail->SetPosition((a + b) * 0.5f);
        Rail->SetRotation(engine::Quaternion::LookRotation(along));
        Rail->SetLocalScale({1, 1, (along.Magnitude() + kRailExtra) / kRailModelLength});
    }

    engine::Transform& gear = *Chilun;
    run_ = engine::Tweens::NewSequence(*this);
    // Each stop is a move to where the gear stands, so it holds the gear at its end.
    run_->Append(MoveTo(gear, b, time, engine::Ease::Linear))
        .Append(MoveTo(gear, b, kStopTime, engine::Ease::Linear))
        .Append(MoveTo(gear, a, time, engine::Ease::Linear))
        .Append(MoveTo(gear, a, kStopTime, engine::Ease::Linear));
    run_->SetLoops(-1);
}

}  // namespace game
