#pragma once
// AutoScroll: keeps the selected entry of a vertical scroll list inside the visible area. While its
// panel owns focus and is not animating, a new selection inside this object is scrolled into view at
// once: an entry below the view's bottom edge comes up by the overlap plus `spacing`, one above the
// top edge comes down by the overlap.

#include <array>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class UIPanelBase;

class AutoScroll : public engine::Component {
public:
    static constexpr bool kUpdates = true;

    AutoScroll() = default;

    engine::Handle<UIPanelBase> uiPanelBase;            // (editor, or found before the first frame)
    engine::Handle<engine::ui::ScrollRect> scrollRect;  // (editor, or its own object's)
    float spacing = 0;                                  // (editor) margin when an entry comes up from below
    // Declared with the list's other data; nothing reads them.
    engine::RunTime<float> viewportLeftX, viewportLeftY;
    engine::TweenPtr slideTween;

protected:
    void Start() override;
    void Update() override;

private:
    void BringIntoView(const engine::SceneObject& entry);

    bool haveInit = false;
    engine::RunTime<std::array<engine::Vector3, 4>> viewportWorldCorners;
    engine::RunTime<float> viewportBottomY, viewportUpY;
    engine::RunTime<engine::Handle<engine::SceneObject>> lastSelectObject;  // the entry handled last
};

}  // namespace game
