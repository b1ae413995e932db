#include "game/ai/IsCDComplete.h"

#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "game/ai/TaskText.h"

namespace game {

namespace {
constexpr float kFirstShare = 0.25f;
}

void IsCDComplete::DeclareParameters(engine::TaskParameters& p) {
    p.Add("CD", CD);
    p.Add("rangeCDMin", rangeCDMin);
    p.Add("rangeCDMax", rangeCDMax);
}

std::string IsCDComplete::Label() const {
    if (rangeCDMax.value() != 0)
        return fmt::format("cd时间 {}到{}s", DisplayText(rangeCDMin), DisplayText(rangeCDMax));
    return fmt::format("cd时间 {}s", ValueText(CD.value()));
}

// A range is drawn again on every call, so successive cooldowns differ.
float IsCDComplete::FullCooldown() const {
    const float max = rangeCDMax.value();
    return max != 0 ? engine::Random::Range(rangeCDMin.value(), max) : CD.value();
}

std::string IsCDComplete::OnInit() {
    cooldownEndTime = engine::Time::time() + engine::Time::Seconds(FullCooldown() * kFirstShare);
    return EnemyConditionBase::OnInit();
}

bool IsCDComplete::OnCheck() {
    if (engine::Time::ticks() < engine::Time::PointTicks(cooldownEndTime)) return false;
    cooldownEndTime = engine::Time::time() + engine::Time::Seconds(FullCooldown());
    return true;
}

}  // namespace game
