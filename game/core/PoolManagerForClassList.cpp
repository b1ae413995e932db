/*
 * Keeps one wait object per duration, made on first request, beside array pools that Init
 * replaces; Init leaves the waits alone.
 */
#include "game/core/PoolManagerForClassList.h"

namespace game {

void PoolManagerForClassList::Init() {
    raycastHitDict = {};
    colliderDict = {};
    ray_LinePosDict = {};
    raycastHit2DDict = {};
}

const engine::WaitForSeconds& PoolManagerForClassList::GetWaitForSeconds(float time) {
    // Durations match by exact float value. References stay valid as the map grows, because
    // unordered_map never moves its elements.
    auto it = waitForSecondsDic.find(time);
    if (it == waitForSecondsDic.end())
        it = waitForSecondsDic.emplace(time, engine::WaitForSeconds{time}).first;
    return it->second;
}

const engine::WaitForSecondsRealtime& PoolManagerForClassList::GetWaitForSecondsRealtime(float time) {
    auto it = waitForSecondsRealtimeDic.find(time);
    if (it == waitForSecondsRealtimeDic.end())
        it = waitForSecondsRealtimeDic.emplace(time, engine::WaitForSecondsRealtime{time}).first;
    return it->second;
}

}  // namespace game
