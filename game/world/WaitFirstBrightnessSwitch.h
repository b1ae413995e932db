#pragma once
// WaitFirstBrightnessSwitch (the scene's "等待第一次切换亮度"): until the player first switches day and
// night, the player keeps urging them to raise the screen brightness. While enabled it allows switching,
// says one line of waitDialogues every waitTime seconds of scaled time, and at the next switch (either
// way) says a closing line, starts `dt` 0.5 s of real time later and deactivates its object.
//
// Level data activates it after the first frame: the day/night state raises its event once on the first
// frame, and a prompt enabled by then takes that for the first switch.
//
// The first switch is stored: the world state's record under the prompt object's scene-object id is on
// once the prompt has heard it, so level data can bring back, in a later run, a prompt whose run ended
// before the switch.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ai/DialogueTreeOwner.h"
#include "engine/scene/Scene.h"
#include "game/world/SceneItemRecord.h"
#include "game/world/SceneSetup.h"

namespace game {

class WaitFirstBrightnessSwitch : public engine::Component {
public:
    static constexpr bool kUpdates = true;
    static constexpr const char* kTypeName = "等待第一次切换亮度";
    static constexpr const char* kSwitchedLine = "哇哇哇哇哇，天终于亮了";
    static constexpr float kDialogueDelay = 0.5f;  // seconds of real time

    WaitFirstBrightnessSwitch() = default;
    // A copy takes the editor data and the waiting state; it binds its own record and subscription.

    // The urging lines, said in order; the last repeats.
    std::vector<std::string> waitDialogues = {
        "好了 我们开始吧",
        "现在还是太暗了！",
        "让屏幕再亮点",
        "就是说 把屏幕调亮！",
        "拉下手机的状态栏,拉高那个亮度条",
        "...",
        "该不会我在模拟器里吧",
        "左上角设置里打开按钮切换,这样你也不用拉亮度条了",
        "...",
        "切换吧让这个世界亮起来",
    };
    engine::Handle<engine::DialogueTreeOwner> dt;  // (editor) started after the first switch
    float waitTime = 3;                            // seconds of scaled time between two lines
    float timer = 999;                             // seconds since the last line; the first comes at once
    std::int32_t dialogueIndex = 0;                // the next line, clamped into waitDialogues

    // The first switch is stored as made (in the world state; false without one).
    bool IsSwitched();

protected:
    // Allows switching and listens for the next switch (one subscription however often it is enabled).
    void OnEnable() override;
    // A line once more than waitTime has gathered; the surplus is dropped.
    void Update() override;

private:
    // The first switch: the closing line, the dialogue's delayed start, the object off.
    void FirstSwitch();
    void StartDialogue();

    // The record of the first switch; bound on first use.
    SceneItemSaveData* Record();

    engine::RunTime<engine::Handle<SceneSetup>> subscribed_;  // whose event FirstSwitch is on
    engine::RunTime<SceneItemRecord> record_;
    engine::RunTime<SceneItemSaveData*> saveData_;
};

}  // namespace game
