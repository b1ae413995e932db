#pragma once
// UIPanelBase: the base of every panel, a component on the root of a panel template. The panel
// manager (UIManager) makes panels and calls Show and Close; a panel's own Show runs the base Show
// first (most then start ShowTween), and its Close either runs the base Close and then CloseTween, or
// an animation of its own that ends in RealClose. While a focus panel (isTopPanel) owns focus, its
// per-frame step keeps the keyboard and gamepad selection inside it.
//
// The show and close animations run on real time, so they play while the game is paused. Showing a
// panel again kills its running animation first (a close animation then never closes it).

#include <cstdint>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/MultiBool.h"
#include "game/ui/UIManager.h"

namespace game {

class UIPanelBase : public engine::Component {
public:
    static constexpr bool kUpdates = true;

    enum class ShowTweenType {
        UpDownMove = 0,   // the content enters from above and leaves upward
        DownUpMove = 1,   // the content enters from below and leaves downward
        CenterScale = 2,  // the content grows from 85 % and fades in
    };

    // Seconds of real time.
    static constexpr float kMoveInTime = 0.2f;
    static constexpr float kBackgroundInTime = 0.3f;
    static constexpr float kScaleInTime = 0.2f;
    static constexpr float kMoveOutTime = 0.2f;
    static constexpr float kGroupMoveOutTime = 0.15f;
    static constexpr float kScaleOutTime = 0.1f;
    // How far the move animations travel, in canvas units.
    static constexpr float kMoveDistance = 1080;

    VoidNullFunction OnCloseEvent;          // when the panel really closes
    engine::RunTime<bool> IsRegisterEvent;  // between RegisterEvent and RemoveEvent
    bool isTopPanel = false;  // (editor) takes focus: joins the focus stack; its real close sounds
    engine::Handle<engine::ui::Selectable> defaultSelected;  // (editor) selected a frame after the show
    bool cantUnSelect = true;  // (editor) with focus and nothing selected, the selection comes back
    bool canClose = false;     // (editor) the manager's cancel action may close it
    engine::RunTime<engine::Handle<engine::ui::Selectable>>
        currentSelectableObject;                           // this panel's control holding the selection
    engine::Handle<engine::ui::Image> backGroundForTween;  // (editor)
    engine::Handle<engine::ui::CanvasGroup> canvasGroupForTween;  // (editor, optional)
    engine::Handle<engine::ui::RectTransform> contentForTween;    // (editor)
    engine::RunTime<bool> isAniming;                              // while a show or close animation runs

    ~UIPanelBase() override = default;

    // `isFirstOpen`: the manager has just made the panel. The base ignores `args`.
    virtual void Show(bool isFirstOpen, const PanelArgs& args);
    // The request to close: the base gives up the selection and leaves the panel visible.
    virtual void Close();
    // Hides the panel now; with `destroy` the manager destroys it.
    virtual void RealClose(bool destroy);
    virtual void RegisterEvent() { IsRegisterEvent = true; }
    virtual void RemoveEvent() { IsRegisterEvent = false; }

    // The panel's object is active itself.
    bool IsOpen() const { return gameObject().activeSelf(); }
    // For buttons wired in the scene: Close().
    void UIManagerClose() { Close(); }
    void ShowTween(ShowTweenType showTweenType);
    // Ends in RealClose(destroy) when the content's tween completes.
    void CloseTween(ShowTweenType showTweenType, bool destroy);

    // When the panel last went from closed to open, as a count over all panels (oldest first).
    std::uint64_t OpenedOrder() const { return openedOrder_; }

protected:
    UIPanelBase() = default;
    void Update() override;

    engine::RunTime<engine::Handle<UIManager>> uiManager;  // set at the first show

private:
    static engine::Routine SelectDefaultNextFrame(UIPanelBase* self);
    void Restore();
    void KillTweens();
    void Track(const engine::TweenPtr& tween) { tweens_.push_back(tween); }

    engine::RunTime<float> contentStartY;                    // the content's anchored y at the first show
    engine::RunTime<float> backGoundStartA;                  // the background's alpha at the first show
    engine::RunTime<std::vector<engine::TweenPtr>> tweens_;  // the running animation's tweens
    engine::RunTime<std::uint64_t> openedOrder_;
};

}  // namespace game
