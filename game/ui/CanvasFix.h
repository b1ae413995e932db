#pragma once
// CanvasFix: fits a portrait layout 1080 units wide into its parent, once, when its object is made:
// it takes a 1080-wide size no taller than 16:9 allows and a scale that fits the screen's width, and
// shows its `black` objects. The main scene does not use it.

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace game {

class CanvasFix : public engine::Component {
public:
    static constexpr float maxRate = 16.0f / 9.0f;

    CanvasFix() = default;

    std::vector<engine::Handle<engine::SceneObject>> black;  // (editor) objects to show

protected:
    void Awake() override;
};

}  // namespace game
