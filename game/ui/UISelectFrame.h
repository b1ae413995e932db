#pragma once
// UISelectFrame: the highlight on the control that holds the keyboard or gamepad selection. The one
// live frame hangs under the selected control, takes its size and scales its corner pieces with it;
// it glides from control to control within a panel (0.2 s of real time, with the select sound) and
// jumps when the selection changes panel. It shows only while the input device is the keyboard or the
// gamepad. The panel manager makes it and moves it (UIManager::SelectObj).
//
// A copy made by cloning a control the frame hangs under is a stray: it destroys itself when it
// starts.

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/UIManager.h"

namespace game {

class UIPanelBase;

class UISelectFrame : public engine::Component {
public:
    static constexpr float kMoveTime = 0.2f;  // seconds of real time

    UISelectFrame() = default;
    // A copy takes the editor data only: it is not placed and was never initialised.

    engine::Handle<engine::ui::RectTransform> trans;  // (editor) the frame's own rectangle
    engine::RunTime<engine::Handle<engine::ui::RectTransform>>
        target;                                          // the control it sits on; empty when off
    engine::RunTime<engine::Handle<UIPanelBase>> panel;  // that control's panel; empty when off
    engine::RunTime<engine::Handle<engine::ui::Selectable>> currentObj;  // the control of the last placement
    std::vector<engine::Handle<engine::Transform>> corner;  // (editor) scaled with the control's size
    engine::Handle<engine::SceneObject> render;             // (editor) the visible part

    // The corner scale for a control of w x h: (w + h) / 2 / 300, held to 1..3.
    static float CornerScale(float w, float h);

    void Init();
    void Set(engine::ui::Selectable* obj, UIPanelBase* panel);
    void UnSelect();
    bool IsInit() const { return isInit; }

protected:
    void Start() override;

private:
    void RefreshVisibility();
    void Place(engine::ui::Selectable& obj, UIPanelBase& panel);

    engine::RunTime<engine::Handle<UIManager>> uiManager;
    engine::RunTime<bool> isInit;
    engine::RunTime<std::vector<engine::TweenPtr>> allTween;
};

}  // namespace game
