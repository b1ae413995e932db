/*
 * Drops one item as a pooled object and carries it through a chain of steps into the bag.
 * CreatLoot takes a clone from the pool, places it and calls Init, which resets the state and
 * requests the icon. The icon's callback starts the hop, the hop starts the flight, and the
 * flight's end adds the item and recycles the object. Because clones are reused, Init has to clear
 * whatever the previous use left behind.
 */
#include "game/actors/Loot.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "game/actors/ActorBase.h"
#include "game/actors/EnemyWorld.h"
#include "game/core/AssetsManager.h"
#include "game/core/GM.h"
#include "game/items/BagSystem.h"

namespace game {

namespace {
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float u) {
    return a + (b - a) * u;
}
}  // namespace

const Loot* Loot::Template() {
    const GM* gm = GM::ins;
    if (!gm || !gm->usefulAssets.lootPrefab) return nullptr;
    return gm->usefulAssets.lootPrefab->Root().GetComponent<Loot>();
}

Loot* Loot::CreatLoot(const std::string& itemId, engine::Vector3 position) {
    GM* gm = GM::ins;
    if (!gm || !gm->bagSystem || !gm->poolManager) {
        engine::Log::Error("Loot " + itemId + ": there is no bag or no pool, nothing drops");
        return nullptr;
    }
    // The item is looked up before the pool is touched, so an unknown id takes no clone out of it.
    std::shared_ptr<const BagItemConfig> itemConfig = gm->bagSystem->GetItemConfigById(itemId);
    if (!itemConfig) return nullptr;
    const Loot* prefab = Template();
    if (!prefab) {
        engine::Log::Error("Loot " + itemId + ": there is no loot template, nothing drops");
        return nullptr;
    }
    Loot* loot = gm->poolManager->GetGameObjectWithCompont<Loot>(prefab, nullptr);
    if (!loot) return nullptr;
    // The position must be set before Init, which reads it as the height where the hop ends.
    loot->transform().SetPosition(position);
    loot->Init(std::move(itemConfig));
    return loot;
}

void Loot::Init(std::shared_ptr<const BagItemConfig> itemConfig) {
    engine::StopAllRoutines(*this);
    startPos = transform().position();
    const ActorBase* player = FindPlayer();
    playerTrans = player ? &player->transform() : nullptr;
    config = std::move(itemConfig);
    velocity = {0, upwardsForce, 0};
    isFalling = true;
    SetIconPath(config ? config->iconPath : std::string());
}

void Loot::SetIconPath(const std::string& iconPath) {
    // The callback captures this number, so a sprite requested for an earlier item of the same
    // clone is ignored when it arrives late.
    const std::uint64_t request = ++iconRequest_;
    lastIconPath = iconPath;
    if (iconPath.empty()) {
        // An item without an icon still reaches the bag: it hops unseen.
        if (spriteRenderer) {
            spriteRenderer->sprite = nullptr;
            spriteRenderer->SetEnabled(false);
        }
        StartHop();
        return;
    }
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    AssetsManager::LoadAssets<engine::Sprite>(
        *this, iconPath,
        [this, request](std::shared_ptr<engine::Sprite> sprite) {
            // A newer request wins, even one for the same address.
            if (request != iconRequest_) return;
            if (spriteRenderer) {
                spriteRenderer->sprite = std::move(sprite);
                spriteRenderer->SetEnabled(true);
            }
            StartHop();
        },
        false);
}

void Loot::StartHop() {
    if (gameObject().activeInHierarchy()) engine::StartRoutine(*this, AnimateLoot());
}

engine::Routine Loot::AnimateLoot() {
    while (isFalling) {
        const float dt = engine::Time::deltaTime();
        velocity.y += gravity * dt;
        transform().SetPosition(transform().position() + velocity * dt);
        // The test is strict: a paused frame with dt 0 at the start height does not end the hop.
        // With 5 up and -9.8 gravity the loot is back down after about 1 s.
        if (transform().position().y < startPos.y) {
            isFalling = false;
            engine::StartRoutine(*this, FlyToPlayer());
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine Loot::FlyToPlayer() {
    co_await engine::WaitForSeconds{kFlightDelay};
    const engine::Vector3 s = transform().position();
    // Without a player the end stays at the start, so the loot rises and falls in place and the
    // item is still granted.
    engine::Vector3 e = s;
    float elapsed = 0;
    while (elapsed < parabolicDuration) {
        // The end is read every frame, so the curve bends toward a player on the move.
        if (const engine::Transform* target = playerTrans.Get()) e = target->position() + kPlayerOffset;
        const engine::Vector3 c = (s + e) * 0.5f + engine::Vector3{0, kCurveHeight, 0};
        const float u = std::clamp(elapsed / parabolicDuration, 0.0f, 1.0f);
        // Three lerps make a quadratic curve. From (0,0,0) to a player at (4,0,0), e is (4,1,0)
        // and c is (2,4.5,0); at u = 0.5 the loot is at (2,2.5,0).
        transform().SetPosition(Lerp(Lerp(s, c, u), Lerp(c, e, u), u));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    GM* gm = GM::ins;
    if (BagBase* bag = gm && gm->bagSystem ? gm->bagSystem->GetContainer("Bag") : nullptr; bag && config)
        bag->AddItem(config->id, 1);
    if (gm && gm->poolManager) gm->poolManager->RecycleCompont<Loot>(Template(), this);
    getAudio.Play();
}

}  // namespace game
