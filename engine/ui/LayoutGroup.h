#pragma once
// Layout groups: place the active children of their object (those with a RectTransform) inside the
// object's rectangle less its padding. A placed child is anchored to the group's upper-left corner.
// Children are laid out in child order, the block aligned by childAlignment when it is smaller (or
// larger) than the room. Sizes and preferred sizes: see LayoutRebuilder.h.
//   HorizontalLayoutGroup / VerticalLayoutGroup: one row / column with `spacing` between children.
//     A child keeps its size on an axis the group does not control; on a controlled axis it gets its
//     preferred size, and with force-expand also a share of the room left (along the row) or all of
//     the room (across it).
//   GridLayoutGroup: cells of cellSize, `spacing` apart, filled row by row from the upper left; the
//     number of columns is constraintCount (FixedColumnCount), as many as the rows need
//     (FixedRowCount), or as many as fit in the width (Flexible).
// A group applies its layout when its inputs changed since it last did, so a child moved by code
// (a tween) keeps its place until then.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class LayoutGroup : public Component {
public:
    using Axis = RectTransform::Axis;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size the group wants along `axis` for its children as they are.
    virtual float PreferredSize(Axis axis) const = 0;
    // Places the children along `axis`; with `force` even when nothing changed since the last time.
    // The widths pass comes first and decides for both passes.
    void SetLayout(Axis axis, bool force);

    // The active children with a RectTransform, in child order.
    std::vector<RectTransform*> RectChildren() const;

    // Whether a setting of the group changed since the last call (the canvases' frame step asks).
    bool NoteLayoutInputs();

protected:
    // The group's settings as numbers, compared by NoteLayoutInputs; a group with settings of its
    // own adds them after its base's.
    using Inputs = std::array<float, 16>;
    virtual Inputs LayoutInputs() const;

    LayoutGroup() = default;

    struct Place {
        float position;  // from the group's upper-left corner, inwards
        float size;
        constexpr bool operator==(const Place&) const = default;
    };
    // Where each of `children` goes along `axis`.
    virtual std::vector<Place> Compute(Axis axis, const std::vector<RectTransform*>& children) const = 0;

    RectTransform& rect() const { return RectTransform::Of(gameObject()); }
    float Inner(Axis axis) const;
    // The inward position of a block `required` long along `axis`, aligned by childAlignment.
    float StartOffset(Axis axis, float required) const;

private:
    struct Applied {
        std::uint64_t child;
        Place place;
    };
    bool Unchanged(Axis axis, const std::vector<RectTransform*>& children,
                   const std::vector<Place>& places) const;
    void Apply(Axis axis, const std::vector<RectTransform*>& children, const std::vector<Place>& places);

    RunTime<std::array<std::vector<Applied>, 2>> applied_;
    RunTime<bool> replace_;
    RunTime<Inputs> seenInputs_;
    RunTime<bool> seen_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    float PreferredSize(Axis axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : isVertical_(isVertical) {}
    Inputs LayoutInputs() const override;
    std::vector<Place> Compute(Axis axis, const std::vector<RectTransform*>& children) const override;

private:
    bool Controls(Axis axis) const {
        return axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    }
    bool Expands(Axis axis) const {
        return axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    }
    bool IsMain(Axis axis) const { return (axis == Axis::Vertical) == isVertical_; }
    float ChildSize(const RectTransform& child, Axis axis) const;

    bool isVertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float PreferredSize(Axis axis) const override;
    // The columns the grid uses for `childCount` children at its current width.
    int ColumnCount(int childCount) const;

protected:
    std::vector<Place> Compute(Axis axis, const std::vector<RectTransform*>& children) const override;
    Inputs LayoutInputs() const override;
};

}  // namespace engine::ui
