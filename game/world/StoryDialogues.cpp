/*
 * Builds the story objects and chains them through events: the opening trigger's start event runs
 * its dialogue tree, and its end event activates the prompt. StoryResume covers a level start
 * where that chain can no longer run, deciding in Start and acting later in Update.
 */
#include "game/world/StoryDialogues.h"

#include "engine/physics/Collider.h"
#include "game/core/GM.h"

namespace game {

namespace {

engine::DialogueTreeOwner& Owner(engine::SceneObject& object, const char* tree) {
    auto& owner = object.AddComponent<engine::DialogueTreeOwner>();
    owner.SetGraph(engine::DialogueTree::Load(tree));
    return owner;
}

}  // namespace

void StoryResume::Start() {
    const TriggerDialogue* trigger = opening.Get();
    // The trigger binds saveData in its enable step, so it must have been enabled before this
    // runs. IsSwitched binds its own record on demand and works on the inactive prompt.
    resume_ = trigger && trigger->saveData && trigger->saveData->isOn && prompt && !prompt->IsSwitched();
}

void StoryResume::Update() {
    if (++frames_ < 2) return;
    if (resume_ && prompt) prompt->gameObject().SetActive(true);
    SetEnabled(false);
}

StoryDialogues StoryDialogues::Build(engine::Scene& scene, GM& gm, engine::Vector3 openingAt,
                                     engine::Vector3 triggerSize) {
    StoryDialogues story;

    engine::SceneObject& promptObject = scene.CreateObject(WaitFirstBrightnessSwitch::kTypeName);
    // Must come before the component is added: the prompt's enable step subscribes to the day
    // change.
    promptObject.SetActive(false);
    story.prompt = &promptObject.AddComponent<WaitFirstBrightnessSwitch>();
    story.prompt->dt = &Owner(promptObject, kFirstSwitchTree);

    engine::SceneObject& openingObject = scene.CreateObject(kOpeningName);
    openingObject.transform().SetPosition(openingAt);
    auto& box = openingObject.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = triggerSize;
    story.openingDialogue = &Owner(openingObject, kOpeningTree);
    story.opening = &openingObject.AddComponent<TriggerDialogue>();
    story.opening->msg = {"头好晕……", "先四处看看吧"};
    // The callbacks capture plain pointers by value, because the local `story` is gone when they
    // run.
    engine::DialogueTreeOwner* opening = story.openingDialogue;
    story.opening->startEvent.Add(*opening, [opening] { opening->StartDialogue(); });
    engine::SceneObject* prompt = &promptObject;
    story.opening->endEvent.Add(promptObject, [prompt] { prompt->SetActive(true); });

    auto& resume = scene.CreateObject("StoryResume").AddComponent<StoryResume>();
    resume.opening = story.opening;
    resume.prompt = story.prompt;

    story.endDialogue = &Owner(scene.CreateObject("EndDialogue"), kEndingTree);
    gm.usefulAssets.endDialogue = story.endDialogue;
    return story;
}

}  // namespace game
