#pragma once
// A live scene with a 1920 x 1080 screen, a root canvas at scale 1 and an event system fed by hand.

#include <string>

#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        LoadScene();
        Screen::SetResolution(1920, 1080, false);
        SceneObject& c = scene().CreateObject("Canvas");
        canvas = &c.AddComponent<Canvas>();
        SceneObject& e = scene().CreateObject("EventSystem");
        events = &e.AddComponent<EventSystem>();
        feed = &e.AddComponent<UIInputFeed>();
    }

    // A UI object under `parent` (the canvas when none), centred anchors and pivot, `size`, at
    // `position` from the parent's centre.
    RectTransform& Rect(const std::string& name, Vector2 position = {}, Vector2 size = {100, 100},
                        Transform* parent = nullptr) {
        SceneObject& o = scene().CreateObject(name, parent ? parent : &canvas->transform());
        RectTransform& rt = RectTransform::Of(o);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    // A widget with an image to catch the pointer.
    template <class W>
    W& Widget(const std::string& name, Vector2 position = {}, Vector2 size = {100, 100},
              Transform* parent = nullptr) {
        RectTransform& rt = Rect(name, position, size, parent);
        rt.gameObject().AddComponent<Image>();
        return rt.gameObject().AddComponent<W>();
    }

    static Vector2 CenterOf(const Component& c) {
        const Vector3 p = c.gameObject().GetComponent<RectTransform>()->WorldCenter();
        return {p.x, p.y};
    }
    // A press and a release in one frame.
    void Tap(Vector2 screenPoint) {
        feed->Tap(screenPoint);
        Frame();
    }
    void TapOn(const Component& c) { Tap(CenterOf(c)); }
    // One move of the selection: the direction held for a frame, then let go.
    void Move(Vector2 direction) {
        feed->SetNavigate(direction);
        Frame();
        feed->SetNavigate({});
        Frame();
    }
    SceneObject* Selected() const { return events->currentSelectedGameObject(); }

    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    UIInputFeed* feed = nullptr;
};

}  // namespace uitest
