/*
 * Answers a distance test from the positions held at the moment of the check and keeps nothing
 * between checks. Each check sums the squared offsets per axis and then picks the comparison by
 * checkType.
 */
#include "game/ai/CheckDistanceCondition.h"

#include <cmath>

#include "game/ai/TaskText.h"

namespace game {

void CheckDistanceCondition::DeclareParameters(engine::TaskParameters& p) {
    p.Add("checkTarget", checkTarget);
    p.Add("checkType", checkType);
    p.Add("distance", distance);
    p.Add("ignoreYpos", ignoreYpos);
    p.Add("floatingPoint", floatingPoint);
}

std::string CheckDistanceCondition::Label() const {
    // Indexed by the enum's values, so the order here must follow CompareMethod.
    static constexpr const char* kSigns[] = {" == ", " > ", " < ", " >= ", " <= "};
    const auto i = static_cast<int>(checkType);
    const char* sign = i >= 0 && i < 5 ? kSigns[i] : " ? ";
    return "Distance" + std::string(sign) + DisplayText(distance) + " to " + DisplayText(checkTarget);
}

bool CheckDistanceCondition::OnCheck() {
    const engine::SceneObject* target = checkTarget.value();
    if (!target || !selfActor) return false;
    const engine::Vector3 a = selfActor->transform().position();
    const engine::Vector3 b = target->transform().position();
    float d2 = (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
    if (!ignoreYpos) d2 += (a.y - b.y) * (a.y - b.y);
    const float r = distance.value();
    // Squaring drops the sign: a distance of -3 compares like 3.
    const float r2 = r * r;
    switch (checkType) {
        case CompareMethod::EqualTo:
            // The tolerance applies to squares, so it narrows as distance grows: at 10, a
            // difference of 0.05 is only about 0.0025 units.
            return std::fabs(d2 - r2) <= floatingPoint;
        case CompareMethod::GreaterThan:
            return d2 > r2;
        case CompareMethod::LessThan:
            return d2 < r2;
        case CompareMethod::GreaterOrEqualTo:
            return d2 >= r2;
        case CompareMethod::LessOrEqualTo:
            return d2 <= r2;
    }
    return false;
}

}  // namespace game
