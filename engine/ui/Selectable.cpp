/*
 * Finds the control that should take the selection next and passes it to the event system, which
 * holds the selection; nothing about it is stored here. OnMove asks the finder for its direction,
 * the finder returns an explicit link or searches the active scene through FindSelectable, and
 * Navigate hands the result over. The finders are virtual, so a derived control can keep a
 * direction for itself by returning nullptr. A press selects the control directly, without a
 * search.
 */
#include "engine/ui/Selectable.h"

#include <cmath>
#include <limits>

#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// An upright box in world x and y, given by its centre and half its size.
struct Box {
    Vector2 center, half;
};

// Depth is dropped, and a rotated control gets the box around its corners. Without a RectTransform
// it returns false, so such a control can neither search nor be found.
bool WorldBox(const Selectable& s, Box& box) {
    auto* rt = s.GetComponent<RectTransform>();
    if (!rt) return false;
    const auto corners = rt->GetWorldCorners();
    Vector2 lo{corners[0].x, corners[0].y}, hi = lo;
    for (const Vector3& c : corners) {
        lo = {std::fmin(lo.x, c.x), std::fmin(lo.y, c.y)};
        hi = {std::fmax(hi.x, c.x), std::fmax(hi.y, c.y)};
    }
    box = {(lo + hi) / 2, (hi - lo) / 2};
    return true;
}

// False for Explicit as well, which the finders deal with before asking.
bool Horizontal(Navigation::Mode m) {
    return m == Navigation::Mode::Horizontal || m == Navigation::Mode::Automatic;
}
bool Vertical(Navigation::Mode m) {
    return m == Navigation::Mode::Vertical || m == Navigation::Mode::Automatic;
}

}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

bool Selectable::IsSelected() const {
    EventSystem* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == &gameObject();
}

// Scores what lies ahead in one pass and sets aside the rest, which is used only if nothing was
// ahead and wrapping applies.
Selectable* Selectable::FindSelectable(Vector2 direction) const {
    Box own;
    Scene* scene = SceneManager::Active();
    if (!scene || !WorldBox(*this, own)) return nullptr;
    const Vector2 dir = direction.Normalized();
    // From the edge of the own rectangle that faces the direction.
    const Vector2 origin = own.center + Vector2{dir.x * own.half.x, dir.y * own.half.y};
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    std::vector<std::pair<Selectable*, Vector2>> behind;
    for (Selectable* s : scene->FindObjectsOfType<Selectable>()) {
        // A control whose mode is None is passed over as a target too, not only as a starting
        // point.
        if (s == this || !s->isActiveAndEnabled() || !s->IsInteractable() ||
            s->navigation.mode == Navigation::Mode::None)
            continue;
        Box box;
        if (!WorldBox(*s, box)) continue;
        const Vector2 to = box.center - origin;
        const float ahead = Vector2::Dot(dir, to);
        // Catches what is behind or level with the facing edge. It also keeps a zero distance away
        // from the division below. The offset is stored from the own centre, since wrapping
        // compares distances from there.
        if (ahead <= 0) {
            behind.emplace_back(s, box.center - own.center);
            continue;
        }
        // Equals the cosine of the angle off the direction divided by the distance, so both count.
        // A control 100 ahead and 100 aside scores 100 / 20000 = 0.005, the same as one 200
        // straight ahead.
        const float score = ahead / to.SqrMagnitude();
        // On equal scores the control found first stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    const Navigation::Mode mode = navigation.mode;
    if (best || !navigation.wrapAround ||
        (mode != Navigation::Mode::Horizontal && mode != Navigation::Mode::Vertical))
        return best;
    // Wrapping: the control farthest back; of those about as far, the one least off the line.
    float bestBack = 0, bestAcross = 0;
    for (auto [s, offset] : behind) {
        const float back = -Vector2::Dot(dir, offset);
        // The cross product with a unit direction gives the distance from the line through the own
        // centre.
        const float across = std::fabs(dir.x * offset.y - dir.y * offset.x);
        // Drops controls that are behind the edge but not behind the centre. With a half width of
        // 50, a control centred 30 to the right is not ahead on a move right, yet its back is -30.
        if (back <= 0) continue;
        // Distances within 0.5 count as equal, so in a grid the control in the same row wins: at
        // 400 back and 0 across it beats one at 400.3 back and 60 across.
        if (!best || back > bestBack + 0.5f || (std::fabs(back - bestBack) <= 0.5f && across < bestAcross)) {
            best = s;
            bestBack = back;
            bestAcross = across;
        }
    }
    return best;
}

// An explicit link skips the filters of FindSelectable; Navigate then checks that the target is
// active, but not that it is interactable.
Selectable* Selectable::FindSelectableOnLeft() const {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.Get();
    return Horizontal(navigation.mode) ? FindSelectable({-1, 0}) : nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.Get();
    return Horizontal(navigation.mode) ? FindSelectable({1, 0}) : nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.Get();
    return Vertical(navigation.mode) ? FindSelectable({0, 1}) : nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.Get();
    return Vertical(navigation.mode) ? FindSelectable({0, -1}) : nullptr;
}

// Does not ask whether the control is interactable, unlike a press. Without a current event system
// nothing happens.
void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    if (es) es->SetSelectedGameObject(&gameObject());
}

// Uses the event system that sent the press, not the current one.
void Selectable::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    if (navigation.mode != Navigation::Mode::None && data.eventSystem)
        data.eventSystem->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerUp(PointerEventData&) {}

void Selectable::OnSelect(BaseEventData&) {}

void Selectable::OnDeselect(BaseEventData&) {}

void Selectable::OnMove(AxisEventData& data) {
    switch (data.moveDir) {
        case MoveDirection::Left:
            Navigate(data, FindSelectableOnLeft());
            break;
        case MoveDirection::Right:
            Navigate(data, FindSelectableOnRight());
            break;
        case MoveDirection::Up:
            Navigate(data, FindSelectableOnUp());
            break;
        case MoveDirection::Down:
            Navigate(data, FindSelectableOnDown());
            break;
        case MoveDirection::None:
            break;
    }
}

// With no active target the event stays unused and the selection stays where it is.
void Selectable::Navigate(AxisEventData& data, Selectable* target) {
    if (!target || !target->IsActive()) return;
    data.Use();
    if (data.eventSystem) data.eventSystem->SetSelectedGameObject(&target->gameObject());
}

}  // namespace engine::ui
