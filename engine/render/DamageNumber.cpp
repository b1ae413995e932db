/*
 * Counts every spawn but keeps only the latest kKept, dropping the oldest first.
 */
#include "engine/render/DamageNumber.h"

namespace engine {

void DamageNumber::Spawn(Vector3 position, float number) {
    ++count_;
    if (recent_.size() == kKept) recent_.pop_front();
    recent_.push_back({position, number});
}

}  // namespace engine
