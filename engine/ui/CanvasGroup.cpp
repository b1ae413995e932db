/*
 * Each query walks from an object up through its ancestors and combines the groups met on the way,
 * computed afresh on every call.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {
namespace {

// Calls f on every group that counts for `object`, nearest first; f returns false to stop.
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().EachComponent<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            if (!f(*g)) return;
            // Only noted here, so that the other groups on the same object still count before the
            // walk ends.
            stop |= g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float a) {
    // NaN fails the first comparison and so ends as 0.
    alpha_ = a >= 0 ? (a <= 1 ? a : 1.0f) : 0.0f;
}

float CanvasGroup::GroupAlpha(const SceneObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= g.alpha_;
        return true;
    });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object) {
    bool allowed = true;
    // The assigned value is also the answer to the walk, so the first group that forbids ends it.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::GroupsBlockRaycasts(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
    return blocks;
}

}  // namespace engine::ui
