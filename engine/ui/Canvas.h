#pragma once
// Canvas: the root of a screen interface. A canvas on a root object drives that object's rectangle:
// it covers the screen (Screen.h), its size in canvas units is the screen size over scaleFactor, and
// its world units are screen pixels (origin at the lower-left corner, y up), so a pointer position
// and a world position on the canvas are the same point. A canvas under another object is part of
// that object's interface and drives nothing.
//
// Drawing order: canvases by sortingOrder (equal orders: the one made first below), and inside a
// canvas the hierarchy order, a parent below its children and a later sibling above an earlier one.
// Layout groups and size fitters of a canvas are applied at the interface's frame step (see
// EventSystem.h) when something they depend on changed since they last were (see UpdateCanvases),
// or at once by ForceUpdateCanvases. The canvases that are enabled are kept in a list as they are
// enabled and disabled, so finding them searches nothing.

#include <cstdint>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

namespace engine::ui {

class Canvas : public Component {
public:
    Canvas();

    // The size the interface is designed for; the screen fitting reads it.
    Vector2 referenceResolution{1920, 1080};
    int sortingOrder = 0;

    float scaleFactor() const { return scaleFactor_; }
    // Screen pixels per canvas unit; values that are not above 0 are refused with an error.
    void SetScaleFactor(float scale);
    bool isRootCanvas() const;
    // The canvas's size in canvas units.
    Vector2 size() const;

    // Brings a root canvas's rectangle in line with the screen (done on demand by every reader).
    void Refresh();

    // Root canvases of the active scene that are active and enabled, lowest drawing order first.
    static std::vector<Canvas*> RootCanvases();
    // Refreshes every root canvas and applies every layout under it.
    static void ForceUpdateCanvases();
    // The frame step's form: refreshes every root canvas and applies the layouts of those whose tree
    // changed since their last layout (Transform::treeStamp), counting as a change of the tree a
    // changed size of a rectangle and a changed input of an enabled text, layout group or size fitter
    // (see NoteLayoutInputs on those).
    static void UpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Appends the root canvases of the active scene that are active and enabled, in drawing order.
    static void CollectRootCanvases(std::vector<Canvas*>& out);
    void Layout();

    static std::uint64_t NextCreated();

    RunTime<std::uint64_t, &Canvas::NextCreated> created_;  // creation order among canvases
    RunTime<std::uint64_t> laidOut_;                        // the tree stamp its last layout left
    float scaleFactor_ = 1;
    RunTime<int> drivenWidth_, drivenHeight_;
    RunTime<float> drivenScale_;
};

}  // namespace engine::ui
