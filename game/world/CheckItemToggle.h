#pragma once
// CheckItemToggle: a switch that turns on only while the player's bag ("Bag") holds at least `count` of
// `itemId`, and may use the items up. Its state is kept in the world state under its scene-object id;
// before the first frame it is restored and its on or off event fires to bring the level into line.
// Once on, it stays on.

#include <cstdint>
#include <string>

#include "engine/scene/Scene.h"
#include "game/save/MapSaveData.h"
#include "game/world/InteractiveObject.h"
#include "game/world/SceneItemRecord.h"

namespace game {

class CheckItemToggle : public engine::Component {
public:
    static constexpr const char* kSuccessFormat = "好耶!\n使用了{1}个{0} ";
    static constexpr const char* kRefusalFormat = "不行\n这需要{1}个{0} ";

    std::string itemId;                            // (editor) an id of the item table
    std::int32_t count = 1;                        // (editor) how many are needed
    bool removeItem = false;                       // (editor) the items are taken when the switch turns on
    InteractiveObject::InteractiveEvent onEvent;   // (editor) whenever the state is applied as on
    InteractiveObject::InteractiveEvent offEvent;  // (editor) whenever the state is applied as off
    std::string id;                                // the scene-object id, from before the first frame
    // The stored state, an entry of the world state (GM::sceneSaveData); set before the first frame.
    SceneItemSaveData* saveData = nullptr;
    bool isOn = false;  // (editor) the state of a new record; afterwards mirrors saveData->isOn

    // The player uses the switch: with enough items it turns on (taking them when `removeItem`) and the
    // player says so; otherwise, or when it is already on without enough items, the player says what it
    // needs. Already on with enough items: nothing. An item id missing from the item table is named by
    // the id itself (the table's lookup logs it).
    void Interactive();
    // The bag holds at least `count` of `itemId`.
    bool CanInteractive() const;
    // Applies a state: the record and the field, the world state saved when `save`, then the event.
    void ChangeIsOnState(bool on, bool save);

protected:
    void Start() override;

private:
    SceneItemRecord record_;  // holds saveData
};

}  // namespace game
