#pragma once
// UsefulAssets: the editor-set assets that many parts need, a plain record inside the game manager's
// scene data (GM::usefulAssets).

#include <memory>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/Texture2D.h"
#include "engine/scene/Scene.h"
#include "game/core/AudioObject.h"

namespace game {

struct UsefulAssets {
    std::shared_ptr<engine::TextAsset> langAsset;   // the language table
    std::shared_ptr<engine::TextAsset> taskMap;     // the task table
    std::shared_ptr<engine::TextAsset> itemConfig;  // the item list of the item counts
    std::shared_ptr<engine::TextAsset> bagItemMap;  // the item table of the bag
    AudioObject buttonClickCommon;
    AudioObject buttonClickClose;
    AudioObject buttonSelect;
    int KillBulletGround = 0;  // layer mask
    int ActorHitLayer = 0;     // layer mask
    int WallLayer = 0;         // layer mask
    std::vector<std::shared_ptr<engine::Sprite>> storyValueIcons;
    int hitLayerInt = 7;
    std::shared_ptr<engine::Prototype> commonDie;
    AudioObject commonDieAudio;
    std::shared_ptr<engine::Prototype> damageText;
    std::shared_ptr<engine::Prototype> lootPrefab;
    std::shared_ptr<engine::Prototype> bulletPrefab;
    engine::Handle<engine::Component> endDialogue;  // the closing dialogue's tree owner

    void Init() {}
};

}  // namespace game
