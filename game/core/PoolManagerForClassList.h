#pragma once
// PoolManagerForClassList: one shared wait instruction per duration, and arrays for physics queries
// kept by length. Created and owned by GM. Main thread only.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics2d/Collider2D.h"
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

    using RaycastHitArray = ArrayPool<engine::RaycastHit>::Array;
    using ColliderArray = ArrayPool<engine::Handle<engine::Component>>::Array;
    using LinePositionArray = ArrayPool<engine::Vector3>::Array;
    using RaycastHit2DArray = ArrayPool<engine::RaycastHit2D>::Array;

    // Arrays of at least `length` (up to four times longer); use the length received.
    RaycastHitArray Get_RaycastHit(int length) { return raycastHitDict.Get(length); }
    void Recycle_RaycastHit(RaycastHitArray raycastHits) {
        raycastHitDict.Recycle(std::move(raycastHits), "null pointer");
    }
    ColliderArray Get_Collider(int length) { return colliderDict.Get(length); }
    void Recycle_Collider(ColliderArray colliders) {
        colliderDict.Recycle(std::move(colliders), "null pointer");
    }
    LinePositionArray GetRay_LinePositonsList(int length) { return ray_LinePosDict.Get(length); }
    void RecycleRay_LinePositons(LinePositionArray positionList) {
        ray_LinePosDict.Recycle(std::move(positionList), "存入null pointer");
    }
    RaycastHit2DArray Get_RaycastHit2D(int length) { return raycastHit2DDict.Get(length); }
    void Recycle_RaycastHit2D(RaycastHit2DArray raycastHits) {
        raycastHit2DDict.Recycle(std::move(raycastHits), "存入null pointer");
    }

    ArrayPool<engine::RaycastHit> raycastHitDict;
    ArrayPool<engine::Handle<engine::Component>> colliderDict;
    ArrayPool<engine::Vector3> ray_LinePosDict;
    ArrayPool<engine::RaycastHit2D> raycastHit2DDict;
    std::unordered_map<float, engine::WaitForSeconds> waitForSecondsDic;
    std::unordered_map<float, engine::WaitForSecondsRealtime> waitForSecondsRealtimeDic;
};

}  // namespace game
