#include "game/world/RotateTowardsDirection.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"
#include "game/actors/PlayerActor.h"
#include "game/world/LevelPlayer.h"

namespace game {

namespace {

// On the horizontal plane, normalised; zero when shorter than 0.00001.
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0;
    const float length = v.Magnitude();
    return length < 0.00001f ? engine::Vector3{} : v / length;
}

// Degrees from `from` to `to` about world up, clockwise seen from above; 0 when either is zero.
float SignedAngleAboutUp(engine::Vector3 from, engine::Vector3 to) {
    if (from.SqrMagnitude() == 0 || to.SqrMagnitude() == 0) return 0;
    const float cross = from.z * to.x - from.x * to.z;  // (from x to) . up
    const float dot = engine::Vector3::Dot(from, to);
    return std::atan2(cross, dot) * engine::Quaternion::kRadToDeg;
}

}  // namespace

void RotateTowardsDirection::OnEnable() {
    const engine::Component* player = LevelPlayer::Actor();
    if (!player) return;
    const float dx = player->transform().position().x - transform().position().x;
    if (dx == 0) return;  // no direction to face
    transform().SetRotation(engine::Quaternion::LookRotation({dx, 0, 0}));
}

void RotateTowardsDirection::Update() {
    const engine::Component* player = LevelPlayer::Actor();
    if (!player) return;
    targetDirection = player->transform().position() - transform().position();
    targetDirection.y = 0;
    const float angle = SignedAngleAboutUp(Flat(transform().forward()), Flat(targetDirection));
    const float step = std::max(0.0f, rotationSpeed * engine::Time::deltaTime());
    const float turn = std::clamp(angle, -step, step);
    if (turn != 0)
        transform().SetLocalRotation(transform().localRotation() *
                                     engine::Quaternion::AngleAxis(turn, engine::Vector3::Up()));
}

}  // namespace game
