#pragma once
// SunMoonToggle: a switch that works only by day (a sun switch) or only by night (a moon switch), and
// may refuse to turn off again. Its state is kept in the world state under its scene-object id; before
// the first frame it is restored and its on or off event fires to bring the level into line.

#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/core/AudioObject.h"
#include "game/save/MapSaveData.h"
#include "game/world/InteractiveObject.h"
#include "game/world/SceneItemRecord.h"

namespace game {

class SunMoonToggle : public engine::Component {
public:
    static constexpr const char* kTurnedOn = "什么东西打开了";
    static constexpr const char* kStuck = "关不掉!这个开关卡住了";
    static constexpr const char* kDayOnly = "这个开关看上去只有在白天能用";
    static constexpr const char* kNightOnly = "这个开关看上去只有在晚上能用";
    static constexpr float kStuckSilence = 2;  // s of scaled time: the stuck line is dropped after speech

    bool isSun = false;      // (editor) true: usable only by day; false: only by night
    std::string id;          // the scene-object id, from before the first frame
    bool isOn = false;       // (editor) the state of a new record; afterwards mirrors saveData->isOn
    bool canTurnOff = true;  // (editor) false makes "on" final
    // The stored state, an entry of the world state (GM::sceneSaveData); set before the first frame.
    SceneItemSaveData* saveData = nullptr;
    engine::Handle<engine::ParticleSystem> isOnParticle;  // (editor) its object is active exactly while on
    InteractiveObject::InteractiveEvent onEvent;          // (editor) whenever the state is applied as on
    InteractiveObject::InteractiveEvent offEvent;         // (editor) whenever the state is applied as off
    AudioObject changeStateAudio;                         // (editor) when the switch changes state
    AudioObject errorTimeAudio;                           // (editor) when it is used at the wrong time of day

    // The player uses the switch. At the right time of day it toggles (saving), unless it is on and may
    // not turn off; at the wrong time it sounds its error and the player says when it works, dropping
    // the lines still queued.
    void Interactive();
    // The time of day fits: isSun equals SceneSetup::isDay.
    bool CanInteractive() const;
    // Applies a state: the record and the field, the particle's object, the world state saved when
    // `save`, then the event.
    void ChangeIsOnState(bool on, bool save);

protected:
    void Start() override;

private:
    SceneItemRecord record_;  // holds saveData
};

}  // namespace game
