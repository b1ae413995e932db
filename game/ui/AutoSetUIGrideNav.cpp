/*
 * Set arranges the active children in a [column][row] table, gives each cell's control explicit
 * links through LookUp, then points the outside neighbours back at the block. The table must be
 * complete before the first LookUp, which takes its targets from it. Neighbours passed in are
 * stored and reused by later calls. Children added, removed or toggled afterwards count only after
 * another Set.
 */
#include "game/ui/AutoSetUIGrideNav.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace game {

using engine::ui::Navigation;
using engine::ui::Selectable;

Selectable* AutoSetUIGrideNav::Cell(int column, int row) const {
    return selectables[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].Get();
}

// Takes one step by (dc, dr), then slides towards lower columns until it meets a control or leaves
// the block. With 3 columns and 5 children, moving down from column 2, row 0 finds (2, 1) empty
// and lands on (1, 1).
Selectable* AutoSetUIGrideNav::LookUp(int column, int row, int dc, int dr) const {
    const int columns = static_cast<int>(selectables.size());
    const int rows = columns ? static_cast<int>(selectables.front().size()) : 0;
    int c = column + dc;
    const int r = row + dr;
    for (;;) {
        // The four edge tests come before Cell, which indexes without a check. The column falls on
        // every turn, so the loop ends here at the latest.
        if (c < 0) return left.Get();
        if (r < 0) return up.Get();
        if (c >= columns) return right.Get();
        if (r >= rows) return down.Get();
        if (Selectable* s = Cell(c, r)) return s;
        --c;  // an empty cell: on towards the row's lower columns
    }
}

void AutoSetUIGrideNav::Set(Selectable* upSelectable, Selectable* downSelectable, Selectable* leftSelectable,
                            Selectable* rightSelectable) {
    if (upSelectable) up = upSelectable;
    if (downSelectable) down = downSelectable;
    if (leftSelectable) left = leftSelectable;
    if (rightSelectable) right = rightSelectable;

    int columns = 1;
    if (engine::ui::GridLayoutGroup* g = grid.Get()) {
        if (g->constraint == engine::ui::GridLayoutGroup::Constraint::FixedColumnCount) {
            columns = std::max(1, g->constraintCount);
        } else {
            // Only logged: the block is then built as a single column.
            engine::Log::Error("不支持的constraint");
        }
    } else if (horizontalLayout) {
        columns = kRowColumns;
    } else if (!verticalLayoutGroup) {
        engine::Log::Error("未设置网格类型");
        return;
    }

    std::vector<engine::SceneObject*> children;
    for (engine::Transform* child : transform().Children())
        if (child->IsAlive() && child->gameObject().activeSelf()) children.push_back(&child->gameObject());
    const int count = static_cast<int>(children.size());
    // Rounds up, so 5 children in 3 columns give (5 + 2) / 3 = 2 rows. At least one row is kept so
    // that the Cell calls at the end stay in range with no children.
    const int rows = std::max(1, (count + columns - 1) / columns);
    selectables.assign(static_cast<std::size_t>(columns),
                       std::vector<engine::Handle<Selectable>>(static_cast<std::size_t>(rows)));
    // Fills row by row: with 3 columns, child 4 goes to column 1, row 1. A child without a
    // Selectable still takes its cell, which then counts as empty.
    for (int i = 0; i < count; ++i)
        selectables[static_cast<std::size_t>(i % columns)][static_cast<std::size_t>(i / columns)] =
            children[static_cast<std::size_t>(i)]->GetComponent<Selectable>();

    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            Selectable* s = Cell(c, r);
            if (!s) continue;
            Navigation nav;
            nav.mode = Navigation::Mode::Explicit;
            // The navigation is built afresh; the wrap flag is the one setting carried over.
            nav.wrapAround = s->navigation.wrapAround;
            nav.selectOnLeft = LookUp(c, r, -1, 0);
            nav.selectOnRight = LookUp(c, r, 1, 0);
            nav.selectOnUp = LookUp(c, r, 0, -1);
            nav.selectOnDown = LookUp(c, r, 0, 1);
            s->navigation = nav;
        }

    // Changes one link of the outside control and keeps its other three, but forces its mode to
    // Explicit.
    auto link = [](Selectable* outside, engine::Handle<Selectable> Navigation::*which, Selectable* to) {
        if (!outside) return;
        outside->navigation.mode = Navigation::Mode::Explicit;
        outside->navigation.*which = to;
    };
    link(up.Get(), &Navigation::selectOnDown, Cell(0, 0));
    link(down.Get(), &Navigation::selectOnUp, Cell(0, rows - 1));
    link(left.Get(), &Navigation::selectOnRight, Cell(0, 0));
    link(right.Get(), &Navigation::selectOnLeft, Cell(columns - 1, 0));
}

}  // namespace game
