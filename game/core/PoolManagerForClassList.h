#pragma once
// PoolManagerForClassList: one shared wait instruction per duration, and arrays for physics queries
// kept by length. Created and owned by GM. Main thread only.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/time/Routine.h"
#include "game/core/ArrayPool.h"

namespace game {

class PoolManagerForClassList {
public:
    PoolManagerForClassList() = default;
    PoolManagerForClassList(const PoolManagerForClassList&) = delete;
    PoolManagerForClassList& operator=(const PoolManagerForClassList&) = delete;

    void Init();

    // The one wait of exactly `time` seconds of scaled time; lives as long as this manager.
    const engine::WaitForSeconds& GetWaitForSeconds(float time);
    // The same on real time.
    const engine::WaitForSecondsRealtime& GetWaitForSecondsRealtime(float time);

    std::unordered_map<float, engine::WaitForSeconds> waitForSecondsDic;
    std::unordered_map<float, engine::WaitForSecondsRealtime> waitForSecondsRealtimeDic;
};

}  // namespace game
