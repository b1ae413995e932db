/*
 * Walks a subtree of rectangles and lets enabled size fitters and layout groups act on one axis at
 * a time. The widths of the whole subtree are done before the first height, and both entry points
 * share that walk, differing only in the force flag handed to the groups. The size queries do not
 * walk the tree themselves; they ask the object's own components and fall back to its rectangle.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

using Axis = RectTransform::Axis;

float Along(Vector2 v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}

// Parent first: a group places its children before the recursion reaches them, so a child's own
// group works with the size just given to it.
void Pass(RectTransform& node, Axis axis, bool force) {
    SceneObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    for (ContentSizeFitter* fitter : object.EachComponent<ContentSizeFitter>()) {
        if (!fitter->enabled()) continue;
        if (axis == Axis::Horizontal)
            fitter->SetLayoutHorizontal();
        else
            fitter->SetLayoutVertical();
    }
    for (LayoutGroup* group : object.EachComponent<LayoutGroup>())
        if (group->enabled()) {
            group->SetLayout(axis, force);
            break;
        }
    // By place: the list is the scene's.
    const auto& children = object.transform().Children();
    // The count is read again each round, so the index stays in bounds if the list changes length
    // during the recursion.
    for (std::size_t i = 0; i < children.size(); ++i)
        if (Transform* child = children[i]; child->IsAlive())
            if (auto* rt = child->gameObject().GetComponent<RectTransform>()) Pass(*rt, axis, force);
}

void Both(RectTransform& root, bool force) {
    Pass(root, Axis::Horizontal, force);
    Pass(root, Axis::Vertical, force);
}

}  // namespace

namespace LayoutUtility {

float GetPreferredSize(const RectTransform& rect, Axis axis) {
    const SceneObject& object = rect.gameObject();
    for (LayoutGroup* group : object.EachComponent<LayoutGroup>())
        if (group->enabled()) return group->PreferredSize(axis);
    for (Text* text : object.EachComponent<Text>())
        if (text->enabled())
            return axis == Axis::Horizontal ? text->preferredWidth() : text->preferredHeight();
    return Along(rect.size(), axis);
}

// In Pass a parent's group runs before the child's fitter, so the child's current size may be out
// of date; its preferred size is asked for instead.
float GetLayoutSize(const RectTransform& rect, Axis axis) {
    for (ContentSizeFitter* fitter : rect.gameObject().EachComponent<ContentSizeFitter>())
        if (fitter->enabled() && fitter->Fit(axis) == ContentSizeFitter::FitMode::PreferredSize)
            return GetPreferredSize(rect, axis);
    return Along(rect.size(), axis);
}

}  // namespace LayoutUtility

namespace LayoutRebuilder {

void ForceRebuildLayoutImmediate(RectTransform& root) {
    Both(root, true);
}

void Rebuild(RectTransform& root) {
    Both(root, false);
}

}  // namespace LayoutRebuilder

}  // namespace engine::ui
