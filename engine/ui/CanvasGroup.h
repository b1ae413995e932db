#pragma once
// CanvasGroup: alpha, interactability and raycast blocking for a whole subtree. Groups nest: the
// values that count for an object combine the active, enabled groups on it and on its ancestors
// (alphas multiply; interactable and blocksRaycasts hold only when every group allows them), up to
// and including the first group that ignores its parents.

#include "engine/scene/Scene.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Clamped to 0..1; a value that is not a number reads as 0.
    void SetAlpha(float a);

    static float GroupAlpha(const SceneObject& object);
    static bool GroupsAllowInteraction(const SceneObject& object);
    static bool GroupsBlockRaycasts(const SceneObject& object);

private:
    float alpha_ = 1;
};

}  // namespace engine::ui
