/*
 * Builds the ending panel on a given root and arranges for it to open when the closing dialogue
 * ends. The template creates the backdrop, the animated content, the credits and a dialogue owner,
 * and points the handles of the `EndStory` component at them. The second function subscribes to
 * the dialogue system and, at the right moment, asks the panel manager for the panel by its name,
 * "EndStory".
 */
#include <memory>

#include "engine/ai/DialogueTreeOwner.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GM.h"
#include "game/screens/BoxWidgets.h"
#include "game/screens/EndStory.h"
#include "game/screens/PanelTemplates.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetLayout.h"

namespace game {

using namespace boxwidgets;
using widgets::Stretched;

void EndStoryTemplate(SceneObject& root) {
    Stretched(root);
    auto& panel = root.AddComponent<EndStory>();
    auto& black = Stretched(root.scene().CreateObject("backGroundForTween", &root.transform()))
                      .gameObject()
                      .AddComponent<engine::ui::Image>();
    black.color = {0, 0, 0, 1};
    panel.backGroundForTween = &black;
    RectTransform& content = Stretched(root.scene().CreateObject("contentForTween", &root.transform()));
    panel.contentForTween = &content;

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "EndStory";
    controller->animationClips = {{EndStory::kEndAnim, kEndAnimLength}};
    engine::AnimatorControllerLayer base{"Base Layer"};
    base.states.push_back({EndStory::kEndAnim, EndStory::kEndAnim});
    base.defaultState = EndStory::kEndAnim;
    controller->layers = {base};
    auto& anim = content.gameObject().AddComponent<engine::Animator>();
    anim.runtimeAnimatorController = controller;
    panel.anim = &anim;
    // Clip and sound share kEndAnimLength, so changing that constant keeps them equally long.
    panel.animAudio = SoundOfClip("EndAnim", kEndAnimLength);
    panel.endTalkAudio = SoundOfClip("EndTalk", 3);

    SceneObject& credits = Box(content.gameObject(), "zhizuoren", {0, 0}, {1400, 800}).gameObject();
    Label(credits, "text", 40).text = "制作人员";
    ButtonEx& homepage = Button(credits, "homepage", {0.2f, 0.45f, 0.85f, 1});
    homepage.text->text = "主页";
    RectTransform::Of(homepage.gameObject()).SetAnchoredPosition({0, -300});
    homepage.onClick.AddPersistentListener(
        panel, [](EndStory& story) { story.OpenUrl("https://example.org/daynight"); });
    panel.zhizuoren = &credits;

    auto& dialogue =
        root.scene().CreateObject("endDialogue", &root.transform()).AddComponent<engine::DialogueTreeOwner>();
    dialogue.SetGraph(engine::DialogueTree::Load(kEndStoryDialogue));
    panel.endDialogue = &dialogue;
}

// The manager's endDialogue and uiManager are read when a dialogue ends, not here, so both may be
// assigned after this call. Call it once per manager, since it has no guard against subscribing
// twice.
void ShowEndStoryAfterClosingDialogue(GM& gm) {
    engine::DialogueTreeOwner::onDialogueFinished.Add(
        gm, [manager = &gm](engine::DialogueTreeOwner& finished) {
            // The signal is static and reports other dialogue owners too, so the finished one is
            // compared by address. An unset endDialogue matches nothing, and no panel opens.
            if (&finished != manager->usefulAssets.endDialogue.Get()) return;
            if (UIManager* ui = manager->uiManager.Get())
                ui->ShowUIPanel("EndStory");
            else
                engine::Log::Error("EndStory: no panel manager to show the ending");
        });
}

}  // namespace game
