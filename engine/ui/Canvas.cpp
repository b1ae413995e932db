#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Canvas::Canvas() {
    EventSystem::RegisterFrameStep();
}

void Canvas::SetScaleFactor(float scale) {
    if (!(scale > 0)) {
        Log::Error("Canvas.SetScaleFactor: the scale must be above 0; kept " + std::to_string(scaleFactor_));
        return;
    }
    scaleFactor_ = scale;
}

bool Canvas::isRootCanvas() const {
    return transform().Parent() == nullptr;
}

Vector2 Canvas::size() const {
    if (!isRootCanvas()) {
        if (auto* rt = gameObject().GetComponent<RectTransform>()) return rt->size();
        return {};
    }
    return {static_cast<float>(Screen::Width()) / scaleFactor_,
            static_cast<float>(Screen::Height()) / scaleFactor_};
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    const int width = Screen::Width(), height = Screen::Height();
    if (width == drivenWidth_ && height == drivenHeight_ && scaleFactor_ == drivenScale_) return;
    // Noted first: the rectangle's readers below come back here.
    drivenWidth_ = width;
    drivenHeight_ = height;
    drivenScale_ = scaleFactor_;
    RectTransform& rt = RectTransform::Of(gameObject());
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta(size());
    rt.SetAnchoredPosition({static_cast<float>(width) / 2, static_cast<float>(height) / 2});
    transform().SetLocalRotation(Quaternion::Identity());
    transform().SetLocalScale({scaleFactor_, scaleFactor_, 1});
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    Scene* scene = SceneManager::Active();
    if (!scene) return out;
    for (Canvas* c : scene->FindObjectsOfType<Canvas>())
        if (c->isRootCanvas() && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvases()) {
        c->Refresh();
        LayoutRebuilder::Rebuild(RectTransform::Of(c->gameObject()));
    }
}

}  // namespace engine::ui
