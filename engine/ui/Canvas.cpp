/*
 * Keeps root canvases matched to the screen and lays out those whose tree changed. Enabling and
 * disabling maintain one shared list, from which CollectRootCanvases picks and sorts the canvases
 * to treat. UpdateCanvases first turns changed input fields into tree changes, then refreshes each
 * canvas and compares its tree stamp with the one its last layout left. Refresh comes before that
 * comparison, because the rectangle it sets may itself call for a new layout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

std::uint64_t canvasCount = 0;

// The enabled canvases, in creation order.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// A change of an input that is a public field is found by comparing it with the last layout's.
void TouchChangedInputs(const Scene& scene) {
    // A disabled component is not asked, so a change made meanwhile is still found once it is
    // enabled again.
    scene.ForEachObjectOfType<Text>([](Text& t) {
        if (t.enabled() && t.NoteLayoutInputs()) t.transform().TouchTree();
    });
    scene.ForEachObjectOfType<LayoutGroup>([](LayoutGroup& g) {
        if (g.enabled() && g.NoteLayoutInputs()) g.transform().TouchTree();
    });
    scene.ForEachObjectOfType<ContentSizeFitter>([](ContentSizeFitter& f) {
        if (f.enabled() && f.NoteLayoutInputs()) f.transform().TouchTree();
    });
}

}  // namespace

std::uint64_t Canvas::NextCreated() {
    return ++canvasCount;
}

Canvas::Canvas() {
    EventSystem::RegisterFrameStep();
}

void Canvas::OnEnable() {
    auto& enabled = Enabled();
    // Searching by creation number puts a re-enabled canvas back in its old place: 2 goes between
    // 1 and 3.
    const auto at =
        std::upper_bound(enabled.begin(), enabled.end(), this,
                         [](const Canvas* a, const Canvas* b) { return a->created_ < b->created_; });
    enabled.insert(at, this);
}

void Canvas::OnDisable() {
    std::erase(Enabled(), this);
}

void Canvas::SetScaleFactor(float scale) {
    // Negated so that NaN, which fails every comparison, is refused too.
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
    // A 1920x1080 screen at scale 2 gives 960x540 units.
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
    // The pivot is the centre, so half the screen in pixels puts the lower-left corner at the
    // origin: 960 units at scale 2 span 1920 pixels around x = 960.
    rt.SetAnchoredPosition({static_cast<float>(width) / 2, static_cast<float>(height) / 2});
    transform().SetLocalRotation(Quaternion::Identity());
    transform().SetLocalScale({scaleFactor_, scaleFactor_, 1});
}

void Canvas::CollectRootCanvases(std::vector<Canvas*>& out) {
    const Scene* scene = SceneManager::Active();
    if (!scene) return;
    // Entries the caller already had in `out` stay outside the sort.
    const auto first = out.size();
    // The list is in creation order, which the strict comparison below keeps for equal orders:
    // A(1), B(0), C(0) become B, C, A.
    for (Canvas* c : Enabled())
        if (&c->scene() == scene && c->isRootCanvas() && c->isActiveAndEnabled()) out.push_back(c);
    // Stable, in place: there are few of them.
    for (auto i = first + 1; i < out.size(); ++i)
        for (auto j = i; j > first && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j)
            std::swap(out[j - 1], out[j]);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    CollectRootCanvases(out);
    return out;
}

void Canvas::Layout() {
    RectTransform& rt = RectTransform::Of(gameObject());
    LayoutRebuilder::Rebuild(rt);
    // What the layout itself changed is part of this layout.
    laidOut_ = transform().treeStamp();
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvases()) {
        c->Refresh();
        // Runs whatever the tree stamp says, unlike in UpdateCanvases.
        c->Layout();
    }
}

void Canvas::UpdateCanvases() {
    const Scene* scene = SceneManager::Active();
    if (!scene) return;
    TouchChangedInputs(*scene);
    // Kept between frames, so a frame makes no list; a layout that comes back here gets its own.
    static std::vector<Canvas*> kept;
    static bool inUse = false;
    std::vector<Canvas*> own;
    std::vector<Canvas*>& canvases = inUse ? own : kept;
    const bool outer = !inUse;
    inUse = true;
    canvases.clear();
    CollectRootCanvases(canvases);
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        // An earlier canvas's layout may have disabled this one since the list was made.
        if (!c->isActiveAndEnabled()) continue;
        c->Refresh();
        if (c->transform().treeStamp() != c->laidOut_) c->Layout();
    }
    // Only the outermost call clears the flag; otherwise a second nested call would take `kept`
    // and empty it while it is being walked.
    if (outer) inUse = false;
}

}  // namespace engine::ui
