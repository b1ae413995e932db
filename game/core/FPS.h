#pragma once
// FPS: measures the frame rate on real time and draws a small graph of the recent measurements with
// the highest, lowest and current value in the top right corner (Gui::Render).

#include <deque>
#include <memory>

#include "engine/assets/Texture2D.h"
#include "engine/gui/Gui.h"
#include "engine/scene/Scene.h"

namespace game {

class FPS final : public engine::Component, public engine::GuiDrawer {
public:
    static constexpr bool kUpdates = true;
    float interval = 0.25f;  // seconds of real time per measurement
    float duration = 5;      // seconds of history shown

    void OnGUI() override;

    std::size_t Cap() const;
    const std::deque<float>& History() const { return _history; }
    float Min() const { return _min; }
    float Max() const { return _max; }
    float New() const { return _new; }
    bool HasHistory() const { return hasHistory_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static const std::shared_ptr<const engine::Texture2D>& WhitePixel();

    std::deque<float> _history;
    bool hasHistory_ = false;
    float _min = 0, _max = 0, _new = 0, _timeCount = 0;
    int _frameCount = 0;
};

}  // namespace game
