#pragma once
// Loot: the pick-up that a dying enemy drops, a pooled clone of GM's usefulAssets.lootPrefab. It
// shows its item's icon, hops up and falls back below where it appeared, waits 0.5 s, then flies along
// a curve into the player in `parabolicDuration` and adds one of its item to the bag ("Bag" of
// GM::bagSystem) as it goes back to the pool. Everything runs on scaled time, so a pause or a hit-stop
// freezes it. The hop waits for the icon: it starts when the latest icon request reports back (with a
// sprite or without one), or at once for an item without an icon address. The item is granted only at
// the end of the flight.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "game/core/AudioObject.h"
#include "game/items/BagItemConfig.h"

namespace game {

class Loot : public engine::Component {
public:
    static constexpr float kFlightDelay = 0.5f;                  // seconds before the flight
    static constexpr float kCurveHeight = 4;                     // the control point above the midpoint
    static inline const engine::Vector3 kPlayerOffset{0, 1, 0};  // the flight ends this far above the player

    Loot() = default;
    // A copy takes the template's settings; it holds no item.

    engine::RunTime<engine::Handle<engine::Transform>> playerTrans;  // set by Init
    float upwardsForce = 5;                     // units per second: the hop's first upward speed
    float gravity = -9.8f;                      // units per second squared during the hop
    float parabolicDuration = 1;                // seconds of the flight
    engine::RunTime<engine::Vector3> velocity;  // the hop's, set by Init
    engine::RunTime<bool, true> isFalling;
    engine::RunTime<engine::Vector3> startPos;                     // where the loot appeared, set by Init
    AudioObject getAudio;                                          // (template) as the item reaches the bag
    engine::RunTime<std::string> lastIconPath;                     // the address of the latest icon request
    engine::Handle<engine::SpriteRenderer> spriteRenderer;         // (template) shows the icon
    engine::RunTime<std::shared_ptr<const BagItemConfig>> config;  // set by Init

    // A loot of `itemId` from the pool at `position`; none (and nothing dropped) when the item table
    // lacks the id (the table logs it) or there is no loot template.
    static Loot* CreatLoot(const std::string& itemId, engine::Vector3 position);
    // Starts a loot where it stands; what an earlier use left running ends.
    void Init(std::shared_ptr<const BagItemConfig> itemConfig);
    void SetIconPath(const std::string& iconPath);
    engine::Routine AnimateLoot();
    engine::Routine FlyToPlayer();

    // The template's component, the key of the loot pool; none without a template.
    static const Loot* Template();

private:
    void StartHop();

    engine::RunTime<std::uint64_t> iconRequest_;  // numbers the icon requests: only the latest is shown
};

}  // namespace game
