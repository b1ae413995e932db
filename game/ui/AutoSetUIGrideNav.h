#pragma once
// AutoSetUIGrideNav: builds explicit navigation for the shown children of a grid, a horizontal row
// (99 columns) or a vertical column, and links the block to up to four outside neighbours. Moving out
// of the block goes to the neighbour on that side; a move into the missing tail of the last row lands
// on that row's last child. Meant for events wired in the scene.

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"

namespace game {

class AutoSetUIGrideNav : public engine::Component {
public:
    static constexpr int kRowColumns = 99;

    // (editor, or given to Set) the neighbours outside the block.
    engine::Handle<engine::ui::Selectable> up, down, left, right;
    // (editor) the block's layout; the first that is set decides the columns.
    engine::Handle<engine::ui::GridLayoutGroup> grid;
    engine::Handle<engine::ui::HorizontalLayoutGroup> horizontalLayout;
    engine::Handle<engine::ui::VerticalLayoutGroup> verticalLayoutGroup;
    // The block as last built, [column][row]; an empty handle is an empty cell.
    std::vector<std::vector<engine::Handle<engine::ui::Selectable>>> selectables;

    void Set() { Set(nullptr, nullptr, nullptr, nullptr); }
    // A neighbour given as nullptr keeps the stored one.
    void Set(engine::ui::Selectable* upSelectable, engine::ui::Selectable* downSelectable,
             engine::ui::Selectable* leftSelectable, engine::ui::Selectable* rightSelectable);

private:
    engine::ui::Selectable* Cell(int column, int row) const;
    // The control a move from (column, row) by (dc, dr) reaches.
    engine::ui::Selectable* LookUp(int column, int row, int dc, int dr) const;
};

}  // namespace game
