/*
 * Builds the screens around play in code: the shared confirm dialog, the ending, and the logo and
 * login screens at the start. RegisterStartAndEndScreens registers the first two as templates for
 * the panel manager, hooks the ending to the closing dialogue and creates the login object
 * directly. BuildIconPanel is called separately and returns the finished logo panel. Each builder
 * adds the panel component, creates its children and stores them in the panel's fields.
 */
#include <string>

#include "engine/ai/DialogueTreeOwner.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GM.h"
#include "game/screens/CommonConfirmPanel.h"
#include "game/screens/EndStory.h"
#include "game/screens/StartAndEndScreens.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetLayout.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::ui::RectTransform;

using widgets::Box;
using widgets::Label;
using widgets::Stretched;

// Starts with empty text; the caller or the panel fills it in later.
engine::ui::Text& Label(SceneObject& parent, const std::string& name, float fontSize) {
    return widgets::Label(parent, name, "", fontSize);
}

// Created at the parent's centre. The confirm panel's layout row then places its buttons, while
// the credits button is moved by hand.
ButtonEx& Button(SceneObject& parent, const std::string& name, engine::Color color) {
    RectTransform& box = Box(parent, name, {}, {260, 100});
    auto& image = box.gameObject().AddComponent<engine::ui::Image>();
    image.color = color;
    auto& button = box.gameObject().AddComponent<ButtonEx>();
    button.targetGraphic = &image;
    button.text = &Label(box.gameObject(), "text", 40);
    return button;
}

}  // namespace

void BuildCommonConfirmPanel(SceneObject& root) {
    auto& panel = root.AddComponent<CommonConfirmPanel>();
    // The frame returns the content box; everything visible in the dialog hangs below that box,
    // not below the root.
    RectTransform& content = widgets::PanelFrame(root, panel, {1200, 560});
    content.gameObject().AddComponent<engine::ui::Image>().color = {0.15f, 0.15f, 0.2f, 1};
    panel.text = &Label(Box(content.gameObject(), "message", {0, 80}, {1100, 300}).gameObject(), "text", 44);

    RectTransform& row = Box(content.gameObject(), "buttons", {0, -180}, {1160, 120});
    auto& layout = row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    // Without forced expansion the buttons are not spread over the spare width. Four of them at
    // 260 with three gaps of 20 take 1100 of the row's 1160, while five would need 1380, so at
    // most four fit side by side.
    layout.spacing = 20;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    layout.childAlignment = engine::ui::TextAnchor::MiddleCenter;
    const engine::Color blue{0.2f, 0.45f, 0.85f, 1}, red{0.85f, 0.25f, 0.25f, 1};
    SceneObject& buttons = row.gameObject();
    // Creation order is the order from left to right in the row.
    panel.blueButton1 = &Button(buttons, "blueButton1", blue);
    panel.blueButton2 = &Button(buttons, "blueButton2", blue);
    panel.redButton1 = &Button(buttons, "redButton1", red);
    panel.redButton2 = &Button(buttons, "redButton2", red);
    panel.rightButton = &Button(buttons, "rightButton", {0.25f, 0.7f, 0.35f, 1});
    panel.wrongButton = &Button(buttons, "wrongButton", {0.5f, 0.5f, 0.5f, 1});
}

void BuildEndStory(SceneObject& root) {
    Stretched(root);
    auto& panel = root.AddComponent<EndStory>();
    // Created before the content, because later siblings are drawn on top; the other way round the
    // black would hide the credits.
    auto& black = Stretched(root.scene().CreateObject("backGroundForTween", &root.transform()))
                      .gameObject()
                      .AddComponent<engine::ui::Image>();
    black.color = {0, 0, 0, 1};
    panel.backGroundForTween = &black;
    RectTransform& content = Stretched(root.scene().CreateObject("contentForTween", &root.transform()));
    panel.contentForTween = &content;

    // A controller with one layer and one state, named after its clip. As the default state it
    // plays as soon as the animator runs, without a Play call.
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
    // Given the same length as the animation, so sound and picture end together if started
    // together.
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
    // The graph is loaded while the panel is being built, so the dialogue is ready before the
    // ending needs it.
    dialogue.SetGraph(engine::DialogueTree::Load(kEndStoryDialogue));
    panel.endDialogue = &dialogue;
}

// The event is shared by all dialogue owners, so the listener compares the finished one with the
// game manager's endDialogue. That field is read when the event fires, so it may be assigned after
// this call. The panel name has to match the one registered for BuildEndStory.
void ShowEndStoryAfterClosingDialogue(GM& gm) {
    engine::DialogueTreeOwner::onDialogueFinished.Add(
        gm, [manager = &gm](engine::DialogueTreeOwner& finished) {
            if (&finished != manager->usefulAssets.endDialogue.Get()) return;
            if (UIManager* ui = manager->uiManager.Get())
                ui->ShowUIPanel("EndStory");
            else
                engine::Log::Error("EndStory: no panel manager to show the ending");
        });
}

void RegisterStartAndEndScreens(engine::Scene& scene, GM& gm) {
    UIManager::RegisterPanelTemplate("CommonConfirmPanel", BuildCommonConfirmPanel);
    UIManager::RegisterPanelTemplate("EndStory", BuildEndStory);
    // Hooked up after the EndStory template is registered, so the name it asks for is known by the
    // time a dialogue ends.
    ShowEndStoryAfterClosingDialogue(gm);
    // Its pause comes before the manager's start of play, which then stands.
    scene.CreateObject("LoginPanel").AddComponent<LoginPanel>().executionPriority =
        gm.ExecutionPriority() + 1;
}

// Built straight onto the canvas instead of through a template, so the caller supplies the scene
// to go to and the camera object.
IconPanel& BuildIconPanel(engine::Transform& canvas, int mainScene, SceneObject* camera) {
    SceneObject& logo = canvas.gameObject().scene().CreateObject("IconPanel", &canvas);
    Stretched(logo);
    logo.AddComponent<engine::ui::Image>().color = {1, 1, 1, 1};
    auto& icon = logo.AddComponent<IconPanel>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "IconPanel";
    // The clip takes its length from the panel's own constant, so changing kAnimTime keeps the
    // animation and the panel in agreement.
    controller->animationClips = {{"IconShow", IconPanel::kAnimTime}};
    engine::AnimatorControllerLayer base{"Base Layer"};
    base.states.push_back({"IconShow", "IconShow"});
    base.defaultState = "IconShow";
    controller->layers = {base};
    auto& anim = logo.AddComponent<engine::Animator>();
    anim.runtimeAnimatorController = controller;
    icon.anim = &anim;
    // The canvas group sits on the root, so its alpha applies to the white background and
    // everything below it.
    icon.cg = &logo.AddComponent<engine::ui::CanvasGroup>();
    icon.isOtherScene = true;
    icon.mainScene = mainScene;
    icon.autoClose = true;
    icon.cameraGo = camera;
    return icon;
}

}  // namespace game
