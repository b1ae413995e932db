/*
 * Shows, closes and animates a panel and holds the selection inside it while it owns focus. Show
 * pushes a focus panel on the manager's stack and starts a routine that selects the default
 * control a frame later; Update then compares the event system's selection with
 * currentSelectableObject. ShowTween and CloseTween share tweens_ and stop what runs there before
 * they start. Close only gives up the selection, while RealClose, called directly or when
 * CloseTween completes, hides the panel and takes it off the manager.
 */
#include "game/ui/UIPanelBase.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"

namespace game {
namespace {

using engine::Color;
using engine::Tweens::To;

// Counts openings over all panels, so open panels can be listed oldest first.
std::uint64_t openings = 0;

// Tries the handle kept at the first show, then GM's manager, then the static instance. The result
// can still be nullptr, so callers test it.
UIManager* ManagerOf(const engine::Handle<UIManager>& kept) {
    if (UIManager* m = kept.Get()) return m;
    if (GM::ins && GM::ins->uiManager) return GM::ins->uiManager.Get();
    return UIManager::instance();
}

engine::TweenPtr ColorTo(engine::ui::Image& image, Color end, float seconds) {
    auto t = To(
        image, [&image] { return image.color; }, [&image](Color c) { image.color = c; }, end, seconds);
    t->SetUpdate(true);
    return t;
}

engine::TweenPtr AlphaTo(engine::ui::CanvasGroup& group, float end, float seconds) {
    auto t = To(
        group, [&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); }, end, seconds);
    t->SetUpdate(true);
    return t;
}

engine::TweenPtr AnchoredYTo(engine::ui::RectTransform& rt, float end, float seconds, engine::Ease ease) {
    auto t = To(
        rt, [&rt] { return rt.anchoredPosition().y; }, [&rt](float y) { rt.SetAnchoredPositionY(y); }, end,
        seconds);
    // On paused game time this tween would stand still, and a CloseTween waiting for it would not
    // reach RealClose.
    t->SetUpdate(true).SetEase(ease);
    return t;
}

engine::TweenPtr ScaleTo(engine::ui::RectTransform& rt, float end, float seconds) {
    engine::Transform& tr = rt.transform();
    auto t = To(
        rt, [&tr] { return tr.localScale(); }, [&tr](engine::Vector3 s) { tr.SetLocalScale(s); },
        engine::Vector3{end, end, end}, seconds);
    t->SetUpdate(true);
    return t;
}

}  // namespace

void UIPanelBase::KillTweens() {
    // The list is emptied before the kills, so nothing they set off can change the vector being
    // walked. Kill(false) skips the completion callback, so isAniming is reset here.
    auto running = std::move(tweens_);
    tweens_.clear();
    for (const auto& t : running) t->Kill(false);
    isAniming = false;
}

void UIPanelBase::Show(bool isFirstOpen, const PanelArgs&) {
    // A close animation still under way would close the panel again once it ends.
    KillTweens();
    transform().SetAsLastSibling();
    // These rest values must be read before an animation displaces the content or clears the
    // background, since ShowTween returns to them.
    if (isFirstOpen) {
        if (contentForTween) contentStartY = contentForTween->anchoredPosition().y;
        if (backGroundForTween) backGoundStartA = backGroundForTween->color.a;
        uiManager = GM::ins ? GM::ins->uiManager : engine::Handle<UIManager>();
    }
    // Tested before SetActive, which makes IsOpen true. Showing an open panel again keeps its
    // place in the opening order.
    if (isFirstOpen || !IsOpen()) {
        openedOrder_ = ++openings;
        // The program stands in for the screen: what opens there reaches the log.
        engine::Log::Info("panel: open " + gameObject().name());
    }
    gameObject().SetActive(true);
    RegisterEvent();
    UIManager* manager = ManagerOf(uiManager);
    if (!isTopPanel || !manager) return;
    auto& stack = manager->selectablePanelStack;
    // Removing the panel first keeps it on the stack once: with A, B open, showing A again gives
    // B, A.
    std::erase(stack, engine::Handle<UIPanelBase>(this));
    stack.emplace_back(this);
    manager->currentSelectablePanel = stack.back();
    engine::StartRoutine(*this, SelectDefaultNextFrame(this));
}

engine::Routine UIPanelBase::SelectDefaultNextFrame(UIPanelBase* self) {
    co_await engine::NextFrame{};
    // The routine ends with its host, so `self` lives here.
    if (!self->defaultSelected) co_return;
    self->currentSelectableObject = self->defaultSelected;
    if (UIManager* manager = ManagerOf(self->uiManager))
        manager->SelectObj(self->defaultSelected.Get(), self);
}

void UIPanelBase::Close() {
    UIManager* manager = ManagerOf(uiManager);
    if (!manager) return;
    // Skipped when the last selection belongs to another panel, so closing this one does not clear
    // it.
    if (currentSelectableObject == manager->globalLastSelected) {
        manager->SelectObj(nullptr, nullptr);
        currentSelectableObject = nullptr;
    }
}

// DestroyUI is given the object's name, so that name must match the one the panel is registered
// under.
void UIPanelBase::RealClose(bool destroy) {
    if (IsOpen()) engine::Log::Info("panel: close " + gameObject().name());
    gameObject().SetActive(false);
    UIManager* manager = ManagerOf(uiManager);
    if (manager) manager->OnPanelClose(*this);
    if (isTopPanel && GM::ins) GM::ins->usefulAssets.buttonClickClose.Play();
    if (destroy && manager) manager->DestroyUI(gameObject().name());
    OnCloseEvent.Raise();
    RemoveEvent();
}

void UIPanelBase::Update() {
    UIManager* manager = ManagerOf(uiManager);
    if (!manager || manager->currentSelectablePanel != this) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    engine::SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    // Another control of this panel is adopted and gets the frame; an object without a Selectable
    // is left alone; a control outside the panel is undone by Restore.
    if (selected) {
        if (currentSelectableObject && &currentSelectableObject->gameObject() == selected) return;
        auto* selectable = selected->GetComponent<engine::ui::Selectable>();
        if (!selectable) return;
        if (Expand::IsChildObject(&transform(), &selectable->transform())) {
            manager->SelectObj(selectable, this);
            currentSelectableObject = selectable;
            return;
        }
        Restore();  // the selection left the panel
        return;
    }
    if (cantUnSelect) Restore();
}

// Prefers the control this panel last held over the default one, and does nothing when neither
// exists.
void UIPanelBase::Restore() {
    UIManager* manager = ManagerOf(uiManager);
    if (!manager) return;
    if (currentSelectableObject)
        manager->SelectObj(currentSelectableObject.Get(), this);
    else if (defaultSelected)
        manager->SelectObj(defaultSelected.Get(), this);
}

void UIPanelBase::ShowTween(ShowTweenType type) {
    KillTweens();
    engine::ui::RectTransform* content = contentForTween.Get();
    engine::ui::Image* background = backGroundForTween.Get();
    engine::ui::CanvasGroup* group = canvasGroupForTween.Get();
    const bool moves = type != ShowTweenType::CenterScale;
    if (!content || (moves && !background)) {
        engine::Log::Error("UIPanelBase.ShowTween: \"" + gameObject().name() +
                           "\" lacks the content or background to animate; it shows at once");
        return;
    }
    isAniming = true;
    const engine::Handle<UIPanelBase> self(this);
    auto done = [self] {
        if (UIPanelBase* p = self.Get()) p->isAniming = false;
    };
    engine::TweenPtr contentTween;
    if (moves) {
        // The fade runs from clear black to the recorded alpha, say 0 to 0.6, in 0.3 s. The
        // content arrives after 0.2 s, so isAniming falls while the background is still fading.
        background->color = {0, 0, 0, 0};
        Track(ColorTo(*background, {0, 0, 0, backGoundStartA}, kBackgroundInTime));
        if (group) group->SetAlpha(1);
        const float from = type == ShowTweenType::UpDownMove ? kMoveDistance : -kMoveDistance;
        // Starts from the rest position, as a close may have left the content displaced: with rest
        // at 0, UpDownMove runs from 1080 to 0 and DownUpMove from -1080 to 0.
        content->SetAnchoredPositionY(contentStartY + from);
        contentTween = AnchoredYTo(*content, contentStartY, kMoveInTime, engine::Ease::OutBack);
    } else {
        if (group) {
            group->SetAlpha(0);
            Track(AlphaTo(*group, 1, kScaleInTime));
        }
        content->transform().SetLocalScale({0.85f, 0.85f, 0.85f});
        contentTween = ScaleTo(*content, 1, kScaleInTime);
    }
    contentTween->OnComplete(done);
    Track(contentTween);
}

void UIPanelBase::CloseTween(ShowTweenType type, bool destroy) {
    KillTweens();
    engine::ui::RectTransform* content = contentForTween.Get();
    engine::ui::Image* background = backGroundForTween.Get();
    engine::ui::CanvasGroup* group = canvasGroupForTween.Get();
    const bool moves = type != ShowTweenType::CenterScale;
    if (!content || (moves && !background)) {
        engine::Log::Error("UIPanelBase.CloseTween: \"" + gameObject().name() +
                           "\" lacks the content or background to animate; it closes at once");
        RealClose(destroy);
        return;
    }
    isAniming = true;
    const engine::Handle<UIPanelBase> self(this);
    auto done = [self, destroy] {
        UIPanelBase* p = self.Get();
        if (!p) return;
        // Cleared before RealClose, so an OnCloseEvent handler finds the animation over.
        p->tweens_.clear();
        p->isAniming = false;
        p->RealClose(destroy);
    };
    engine::TweenPtr contentTween;
    if (moves) {
        // Up leaves upward, the way it came in; down leaves downward.
        Track(ColorTo(*background, {0, 0, 0, 0}, kMoveOutTime));
        if (group) Track(AlphaTo(*group, 0, kGroupMoveOutTime));
        const float by = type == ShowTweenType::UpDownMove ? kMoveDistance : -kMoveDistance;
        // Counts from the current y, so closing in the middle of a show goes on without a jump.
        contentTween =
            AnchoredYTo(*content, content->anchoredPosition().y + by, kMoveOutTime, engine::Ease::Linear);
    } else {
        if (group) Track(AlphaTo(*group, 0, kScaleOutTime));
        // The content is normally at scale 1 already, so the fade is what shows; this tween times
        // RealClose at 0.1 s.
        contentTween = ScaleTo(*content, 1, kScaleOutTime);
    }
    contentTween->OnComplete(done);
    Track(contentTween);
}

}  // namespace game
