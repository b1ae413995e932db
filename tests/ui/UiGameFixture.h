#pragma once
// A live scene with a 1920 x 1080 screen, a game manager with its audio and click sounds, the game's
// interface (its event system fed by hand, `canvas` the main canvas that panels are made under), and
// panel templates registered by address. Frames are 1/64 s.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GM.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanelBase.h"
#include "game/ui/UISelectFrame.h"
#include "tests/support/game/GameTest.h"

namespace uigame {

using namespace engine;
using namespace engine::ui;
using game::PanelArgs;
using game::UIManager;
using game::UIPanelBase;

// A panel that records its shows ("NAME show first ARG" / "NAME show again ARG") and closes with an
// animation of its type or, without one, at once.
class TestPanel : public UIPanelBase {
public:
    TestPanel() = default;
    // A copied panel keeps the recorder pointer and the closing settings of its source, so what a
    // test sets on a template carries over wherever the panel is copied.
    TestPanel(const TestPanel&) = default;

    // Not owned. RegisterPanel points it at the fixture's recorder; left null, the panel records
    // nothing.
    testsupport::Recorder* rec = nullptr;
    bool animate = false;
    ShowTweenType tween = ShowTweenType::CenterScale;
    bool destroyOnClose = true;

    // The first argument counts only if it holds exactly a std::string. With anything else, a
    // string literal kept as const char* included, arg stays empty and panel A records "A show
    // first " with the trailing space.
    void Show(bool isFirstOpen, const PanelArgs& args) override {
        UIPanelBase::Show(isFirstOpen, args);
        std::string arg;
        if (!args.empty())
            if (const auto* s = std::any_cast<std::string>(&args.front())) arg = *s;
        if (rec) rec->Add(gameObject().name() + (isFirstOpen ? " show first " : " show again ") + arg);
        if (animate) ShowTween(tween);
    }
    void Close() override {
        UIPanelBase::Close();
        if (animate)
            CloseTween(tween, destroyOnClose);
        else
            RealClose(destroyOnClose);
    }
};

// Parts of a template as a builder makes them.
inline RectTransform& Stretch(SceneObject& o) {
    RectTransform& rt = RectTransform::Of(o);
    // With the anchors in opposite corners the size is measured against the parent's, so a zero
    // size delta fills it exactly.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({});
    rt.SetAnchoredPosition({});
    return rt;
}

inline RectTransform& Child(SceneObject& parent, const std::string& name, Vector2 position = {},
                            Vector2 size = {100, 100}) {
    // The object goes into the parent's own scene, so the helper serves both the live canvas and
    // the root of a prototype.
    SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
    RectTransform& rt = RectTransform::Of(o);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

template <class W>
W& ChildWidget(SceneObject& parent, const std::string& name, Vector2 position = {},
               Vector2 size = {100, 100}) {
    RectTransform& rt = Child(parent, name, position, size);
    // The Image goes on before the widget, so it is already there when W is added; the item cell
    // tests fetch it from the same object.
    rt.gameObject().AddComponent<Image>();
    return rt.gameObject().AddComponent<W>();
}

class UiGameTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        Screen::SetResolution(1920, 1080, false);
        using Step = game::StartupStep;
        StartRun({.steps = {Step::PoolsAndAudio, Step::AssetsAndPanels, Step::OwnerFlags}, .interface = true},
                 [this](Scene&) {
                     for (auto* sound : {&gm->usefulAssets.buttonClickCommon,
                                         &gm->usefulAssets.buttonClickClose, &gm->usefulAssets.buttonSelect})
                         sound->audioClip = std::make_shared<AudioClip>("click", 5.0f);
                 });
        canvas = gm->mainCanvas.Get();
        events = gameUi.events;
        feed = gameUi.feed;
        manager = gameUi.manager;
        Frame();  // the start step: Gaming
    }

    // Registers the template of a test panel: a stretched root with a content rectangle holding a
    // background image, a canvas group and `build`'s widgets.
    TestPanel& RegisterPanel(const std::string& name,
                             const std::function<void(TestPanel&, SceneObject& content)>& build = {}) {
        // The panel returned at the end sits on the template: set animate or tween there before
        // opening. Open returns the live panel.
        auto prototype = Prototype::Make(name, [&](SceneObject& root) {
            Stretch(root);
            auto& panel = root.AddComponent<TestPanel>();
            panel.rec = &rec;
            RectTransform& content = Child(root, "content", {}, {800, 600});
            panel.contentForTween = &content;
            auto& background = content.gameObject().AddComponent<Image>();
            background.color = {0.2f, 0.4f, 0.6f, 0.5f};
            panel.backGroundForTween = &background;
            panel.canvasGroupForTween = &content.gameObject().AddComponent<CanvasGroup>();
            if (build) build(panel, content.gameObject());
        });
        Assets::Register<Prototype>(UIManager::PanelAddress(name), prototype);
        // The fixture shares ownership of the prototype, which keeps the returned reference valid
        // until the fixture goes.
        templates_.push_back(prototype);
        return *prototype->Root().GetComponent<TestPanel>();
    }

    // Opens a panel (a test panel unless told) and steps the frame its template takes to arrive.
    template <class T = TestPanel>
    T& Open(const std::string& name, PanelArgs args = {}) {
        return GameTest::Open<T>(name, std::move(args));
    }

    // The path starts below the panel's root, as in "content/left". Selectable as the default lets
    // a caller reach a button without naming its type.
    template <class T = Selectable>
    T& Find(UIPanelBase& panel, const std::string& path) {
        Transform* t = panel.transform().Find(path);
        T* found = t ? t->gameObject().GetComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    // Lays the panels' root out 1:1 on the screen (the game draws it at 101 %), for a test that
    // measures in screen pixels.
    void UnscaledRoot() { gm->mainCanvas->transform().SetLocalScale({1, 1, 1}); }

    static Vector2 CenterOf(const Component& c) {
        const Vector3 p = c.gameObject().GetComponent<RectTransform>()->WorldCenter();
        return {p.x, p.y};
    }
    SceneObject* Selected() const { return events->currentSelectedGameObject(); }
    std::vector<std::string> Take() {
        auto taken = rec.Events();
        rec.Clear();
        return taken;
    }
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    UIInputFeed* feed = nullptr;
    UIManager* manager = nullptr;

private:
    std::vector<std::shared_ptr<Prototype>> templates_;
};

using Events = std::vector<std::string>;

}  // namespace uigame
