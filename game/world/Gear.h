#pragma once
// Gear (齿轮): a gear that runs for ever back and forth on a rail between two end points, `time`
// seconds of scaled time each way (linear), with a 0.2 s stop at each end. Before the first frame it
// lays out its rail between the ends; the ends' positions are taken once, then.

#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace game {

class Gear : public engine::Component {
public:
    static constexpr float kStopTime = 0.2f;              // seconds of scaled time at each end
    static constexpr float kRailExtra = 2.5f;             // the rail reaches this far past the ends, in all
    static constexpr float kRailModelLength = 1.915008f;  // length of the rail model at scale 1

    float time = 0;                            // (editor) seconds for one run from one end to the other
    engine::Handle<engine::Transform> A;       // (editor) the first end
    engine::Handle<engine::Transform> B;       // (editor) the second end
    engine::Handle<engine::Transform> Chilun;  // (editor) the moving gear
    engine::Handle<engine::Transform> Rail;    // (editor) the rail model, stretched between the ends

protected:
    // Puts the gear at A, turned so that its right points along A - B; puts the rail at the middle,
    // its forward along A - B and its z scale to the ends' distance plus kRailExtra over
    // kRailModelLength; then starts the endless run.
    void Start() override;

private:
    engine::SequencePtr run_;
};

}  // namespace game
