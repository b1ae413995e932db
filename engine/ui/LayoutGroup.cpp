/*
 * Places the child rectangles of a group in a row, a column or a grid. SetLayout runs once per
 * axis, widths before heights: it asks the subclass's Compute for a position and size per child,
 * compares them with those applied last, and writes them only on a difference or when forced.
 * replace_ carries the decision of the widths pass to the heights pass, so the order matters.
 * PreferredSize gives the size the group would like for itself, and NoteLayoutInputs reports
 * changed settings.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ui/LayoutRebuilder.h"

namespace engine::ui {
namespace {

using Axis = RectTransform::Axis;

float Along(Vector2 v, Axis axis) {
    return axis == Axis::Horizontal ? v.x : v.y;
}
int Index(Axis axis) {
    return axis == Axis::Horizontal ? 0 : 1;
}
// Rounds up for a count of 0 or more and a positive divisor: 7 by 3 gives 9 / 3 = 3. Callers keep
// b at 1 or above.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

}  // namespace

// ---- LayoutGroup ----

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().Children()) {
        // Destroyed and switched-off children take no space, so the others close up. The test is
        // the child's own switch, not whether its parents are active.
        if (!child->IsAlive() || !child->gameObject().activeSelf()) continue;
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

LayoutGroup::Inputs LayoutGroup::LayoutInputs() const {
    // The base settings take slots 0 to 4 and subclasses write from slot 5 on; a new base setting
    // would have to move theirs.
    return {padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment)};
}

// True on the first call and whenever a setting differs from the call before. Asking also stores
// the values, so a change is reported once.
bool LayoutGroup::NoteLayoutInputs() {
    const Inputs now = LayoutInputs();
    // Bit for bit, so a setting that is not a number does not count as a change every frame.
    if (seen_ && std::memcmp(now.data(), seenInputs_.data(), sizeof(Inputs)) == 0) return false;
    seen_ = true;
    seenInputs_ = now;
    return true;
}

// Goes below zero when the padding is larger than the rectangle.
float LayoutGroup::Inner(Axis axis) const {
    return Along(rect().size(), axis) -
           (axis == Axis::Horizontal ? padding.horizontal() : padding.vertical());
}

float LayoutGroup::StartOffset(Axis axis, float required) const {
    const int anchor = static_cast<int>(childAlignment);
    // The alignment counts row by row in a three by three square: 5 gives column 2, so 1.0 across,
    // and row 1, so 0.5 down.
    const float align = 0.5f * static_cast<float>(axis == Axis::Horizontal ? anchor % 3 : anchor / 3);
    const float start = axis == Axis::Horizontal ? padding.left : padding.top;
    // With 100 inside, 60 required, a left padding of 10 and centre alignment, the start is 10 +
    // 40 * 0.5 = 30. Content larger than the inside gives a negative share and sticks out on both
    // sides when centred.
    return start + (Inner(axis) - required) * align;
}

bool LayoutGroup::Unchanged(Axis axis, const std::vector<RectTransform*>& children,
                            const std::vector<Place>& places) const {
    // Compares with what was applied last, not with where the children are now, so a child moved
    // by other code goes unnoticed here. Reordered children do count as a change, as the ids are
    // compared in order.
    const auto& applied = applied_[Index(axis)];
    if (applied.size() != children.size()) return false;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (applied[i].child != children[i]->Token().Id() || !(applied[i].place == places[i])) return false;
    return true;
}

void LayoutGroup::Apply(Axis axis, const std::vector<RectTransform*>& children,
                        const std::vector<Place>& places) {
    auto& applied = applied_[Index(axis)];
    applied.clear();
    const auto edge = axis == Axis::Horizontal ? RectTransform::Edge::Left : RectTransform::Edge::Top;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Positions are distances from the left or top edge, so larger vertical positions lie
        // further down.
        children[i]->SetInsetAndSizeFromParentEdge(edge, places[i].position, places[i].size);
        applied.push_back({children[i]->Token().Id(), places[i]});
    }
}

void LayoutGroup::SetLayout(Axis axis, bool force) {
    const auto children = RectChildren();
    if (axis == Axis::Horizontal) {
        // A change on either axis places the children anew on both, so the widths pass looks ahead.
        const auto across = Compute(Axis::Horizontal, children);
        replace_ = force || !Unchanged(Axis::Horizontal, children, across) ||
                   !Unchanged(Axis::Vertical, children, Compute(Axis::Vertical, children));
        if (replace_) Apply(Axis::Horizontal, children, across);
        return;
    }
    // Computed again rather than kept from the look-ahead, because the widths just applied may
    // alter the heights.
    const auto down = Compute(Axis::Vertical, children);
    if (replace_ || force || !Unchanged(Axis::Vertical, children, down))
        Apply(Axis::Vertical, children, down);
    // The decision serves one pair of passes; left set, it would force later heights passes too.
    replace_ = false;
}

// ---- HorizontalOrVerticalLayoutGroup ----

LayoutGroup::Inputs HorizontalOrVerticalLayoutGroup::LayoutInputs() const {
    Inputs in = LayoutGroup::LayoutInputs();
    in[5] = spacing;
    // Packs four switches into one exact number: controlled width with expanded height is 1 + 8 =
    // 9, and no other combination gives 9.
    in[6] = static_cast<float>(childControlWidth) + 2.0f * static_cast<float>(childControlHeight) +
            4.0f * static_cast<float>(childForceExpandWidth) +
            8.0f * static_cast<float>(childForceExpandHeight);
    return in;
}

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, Axis axis) const {
    return Controls(axis) ? LayoutUtility::GetPreferredSize(child, axis)
                          : LayoutUtility::GetLayoutSize(child, axis);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(Axis axis) const {
    const auto children = RectChildren();
    float size = 0;
    // Sizes add up along the main axis, while the largest one counts across it. Children of 30 and
    // 50 with a spacing of 10 and a total padding of 10 give 100 along and 60 across.
    for (RectTransform* c : children)
        size = IsMain(axis) ? size + ChildSize(*c, axis) : std::max(size, ChildSize(*c, axis));
    if (IsMain(axis) && children.size() > 1) size += spacing * static_cast<float>(children.size() - 1);
    return size + (axis == Axis::Horizontal ? padding.horizontal() : padding.vertical());
}

std::vector<LayoutGroup::Place> HorizontalOrVerticalLayoutGroup::Compute(
    Axis axis, const std::vector<RectTransform*>& children) const {
    std::vector<Place> places;
    const float inner = Inner(axis);
    // Expanding changes sizes only on an axis the group controls; otherwise children keep their
    // own size.
    const bool stretch = Controls(axis) && Expands(axis);
    if (!IsMain(axis)) {
        for (RectTransform* c : children) {
            // Across the main axis every child is aligned on its own. A stretched one fills the
            // inside, so its offset is just the padding.
            const float size = stretch ? inner : ChildSize(*c, axis);
            places.push_back({StartOffset(axis, size), size});
        }
        return places;
    }
    std::vector<float> sizes;
    float total = 0;
    for (RectTransform* c : children) total += sizes.emplace_back(ChildSize(*c, axis));
    if (children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    if (stretch && !children.empty() && total < inner) {
        // Spare room is split evenly: sizes 40 and 60 with spacing 10 in 200 leave 90, so they
        // become 85 and 105. Children are not shrunk when the total is too large.
        const float extra = (inner - total) / static_cast<float>(children.size());
        for (float& s : sizes) s += extra;
        total = inner;
    }
    float at = StartOffset(axis, total);
    for (float s : sizes) {
        places.push_back({at, s});
        at += s + spacing;
    }
    return places;
}

// ---- GridLayoutGroup ----

LayoutGroup::Inputs GridLayoutGroup::LayoutInputs() const {
    Inputs in = LayoutGroup::LayoutInputs();
    in[5] = cellSize.x;
    in[6] = cellSize.y;
    in[7] = spacing.x;
    in[8] = spacing.y;
    in[9] = static_cast<float>(constraint);
    in[10] = static_cast<float>(constraintCount);
    return in;
}

int GridLayoutGroup::ColumnCount(int childCount) const {
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return std::max(1, constraintCount);
        case Constraint::FixedRowCount:
            // Derives columns from the wanted rows: 7 children in 3 rows need 3 columns.
            return std::max(1, CeilDiv(childCount, std::max(1, constraintCount)));
        case Constraint::Flexible:
            break;
    }
    const float step = cellSize.x + spacing.x;
    // Guards the division below; a cell and gap that add up to nothing or less put all children in
    // one row.
    if (step <= 0) return std::max(1, childCount);
    const float width = rect().size().x - padding.horizontal();
    // The last column needs no gap after it, so one gap is added to the width: 320 with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The small term keeps an exact fit from rounding
    // down, and a cell that is too wide still gets one column.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / step)));
}

float GridLayoutGroup::PreferredSize(Axis axis) const {
    const int n = static_cast<int>(RectChildren().size());
    int count = 0;
    if (axis == Axis::Horizontal) {
        switch (constraint) {
            case Constraint::FixedColumnCount:
                count = std::max(1, constraintCount);
                break;
            case Constraint::FixedRowCount:
                count = ColumnCount(n);
                break;
            case Constraint::Flexible:
                // Aims at a near-square grid instead of using the current width: 7 children ask
                // for 3 columns.
                count = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
                break;
        }
    } else {
        // Without a fixed row count, the height follows from the column count, which for a
        // flexible grid depends on the current width; the width has to be settled first.
        count = constraint == Constraint::FixedRowCount ? std::max(1, constraintCount)
                                                        : (n == 0 ? 0 : CeilDiv(n, ColumnCount(n)));
    }
    const float cell = Along(cellSize, axis), gap = Along(spacing, axis);
    const float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
    // The max keeps an empty grid from subtracting a gap.
    return pad + static_cast<float>(count) * cell + static_cast<float>(std::max(0, count - 1)) * gap;
}

std::vector<LayoutGroup::Place> GridLayoutGroup::Compute(Axis axis,
                                                         const std::vector<RectTransform*>& children) const {
    std::vector<Place> places;
    const int n = static_cast<int>(children.size());
    if (n == 0) return places;
    const int columns = ColumnCount(n);
    // Only occupied columns count for the alignment, so 2 children in a grid of 5 columns are
    // centred as a pair.
    const int count = axis == Axis::Horizontal ? std::min(columns, n) : CeilDiv(n, columns);
    const float cell = Along(cellSize, axis), gap = Along(spacing, axis);
    const float start = StartOffset(
        axis, static_cast<float>(count) * cell + static_cast<float>(std::max(0, count - 1)) * gap);
    for (int i = 0; i < n; ++i) {
        // Children fill row by row: with 3 columns, child 4 lands in column 1 of row 1, which for
        // cells of 100 and gaps of 10 is 110 past the start on both axes.
        const int index = axis == Axis::Horizontal ? i % columns : i / columns;
        places.push_back({start + static_cast<float>(index) * (cell + gap), cell});
    }
    return places;
}

}  // namespace engine::ui
