#pragma once
// Rows of a list whose first row is the template: the row at an index, cloned beside the template as
// the list grows. Rows are kept by handle, so a destroyed row reads as empty.

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace game {

// The row at `index`, cloning the template up to it; none (logged) without a live template.
template <class T>
T* GetOrCreatRow(std::vector<engine::Handle<T>>& rows, int index) {
    T* first = rows.empty() ? nullptr : rows.front().Get();
    if (!first || index < 0) {
        engine::Log::Error("GetOrCreatRow: no row template for row " + std::to_string(index));
        return nullptr;
    }
    while (static_cast<int>(rows.size()) <= index) {
        engine::SceneObject& copy =
            first->scene().Instantiate(first->gameObject(), first->transform().Parent());
        rows.emplace_back(copy.template GetComponent<T>());
    }
    return rows[static_cast<std::size_t>(index)].Get();
}

}  // namespace game
