#pragma once
// RectTransform: the rectangle of a UI object. It is a component beside the object's Transform (every
// scene object has a plain Transform; a UI object adds this), laid out in its parent's rectangle:
//   - the anchors (anchorMin, anchorMax: fractions of the parent rectangle) mark an anchor area;
//   - the rectangle's size is the anchor area's size plus sizeDelta;
//   - the pivot (fractions of the own rectangle) sits at anchoredPosition from the point of the
//     anchor area at the pivot's fractions;
//   - offsetMin / offsetMax are the lower-left / upper-right corners' distances from the anchor
//     area's lower-left / upper-right corners.
// A parent without a RectTransform counts as an empty rectangle at its origin; a root canvas
// (Canvas.h) sizes its own rectangle from the screen.
//
// The pivot's place is kept in the Transform's local x and y, so world positions, scale, rotation and
// re-parenting go through the Transform as for any object. Moving the Transform directly (a tween of
// the local position, SetParent keeping the world position) moves anchoredPosition with it. A change
// of a rectangle moves the children that are anchored to it at once. Units: canvas units.

#include <array>

#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"

namespace engine::ui {

// A rectangle: x, y is its lower-left corner.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Lower and left edges inside, upper and right edges outside.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const UIRect&) const = default;
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    // The object's RectTransform, added when it has none.
    static RectTransform& Of(SceneObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps anchoredPosition: the rectangle moves around its new pivot.
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    void SetSizeDelta(Vector2 v);
    // Move one corner, keeping the other where it is.
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Gives the rectangle `size` along `axis` with its anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of the parent at `inset` from it, `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in its own space (the pivot at the origin).
    UIRect rect() const;
    Vector2 size() const { return rect().size(); }
    // The parent's RectTransform, or nullptr.
    RectTransform* parentRect() const;
    // Corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The rectangle's centre in world space.
    Vector3 WorldCenter() const;
    // Whether a world point (x, y at z 0; on a screen canvas: screen pixels) falls inside the rectangle.
    bool ContainsWorldPoint(Vector2 point) const;

private:
    friend class Canvas;
    Vector2 ParentSize() const;
    UIRect ParentRect() const;
    Vector2 AnchorReference() const;
    // Takes over a move of the Transform made behind this component's back.
    void Reconcile() const;
    void WritePosition() const;
    // Calls f on every descendant whose place follows this rectangle.
    template <class F>
    void ForEachFollower(F&& f) const;
    // Before the own rectangle changes: moves made behind our back are taken over first.
    void BeforeRectChange() const;
    // The own rectangle changed: the followers' places are written anew.
    void RectChanged() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchored_{};
    // The local x, y this component last gave the Transform.
    mutable Vector2 written_{};
    mutable bool hasWritten_ = false;
};

}  // namespace engine::ui
