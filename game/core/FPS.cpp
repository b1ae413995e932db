/*
 * Turns frame counts into a rolling frame-rate graph. Update gathers frames and unscaled time, and
 * each completed interval yields one measurement, which enters a bounded queue and updates the
 * lowest and highest. OnGUI draws its bars and labels from those stored values. Enabling registers
 * the object for drawing; disabling unregisters it and empties the measurements.
 */
#include "game/core/FPS.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "engine/util/Format.h"

namespace game {

const std::shared_ptr<const engine::Texture2D>& FPS::WhitePixel() {
    static std::shared_ptr<const engine::Texture2D> white = [] {
        auto t = std::make_shared<engine::Texture2D>(1, 1);
        t->Fill(engine::Color::White());
        return std::shared_ptr<const engine::Texture2D>(std::move(t));
    }();
    return white;
}

std::size_t FPS::Cap() const {
    // The negated test also catches a NaN interval. With the defaults, 5 / 0.25 is 20, and one
    // more gives 21 measurements.
    if (!(interval > 0)) return 1;
    const float c = std::floor(duration / interval) + 1;
    return c < 1 ? 1 : static_cast<std::size_t>(std::min(c, 100000.0f));
}

void FPS::OnEnable() {
    hasHistory_ = true;
    engine::Gui::Register(this);
}

void FPS::OnDisable() {
    engine::Gui::Unregister(this);
    _history.clear();
    _min = _max = _new = _timeCount = 0;
    _frameCount = 0;
}

void FPS::Update() {
    _timeCount += engine::Time::unscaledDeltaTime();
    _frameCount += 1;
    if (_timeCount < interval) return;
    _new = static_cast<float>(_frameCount) / _timeCount;
    _timeCount = 0;
    _frameCount = 0;
    // Zero in _min or _max means unknown, as after OnDisable.
    if (_new < _min || _min == 0) _min = _new;
    if (_new > _max || _max == 0) _max = _new;
    const std::size_t cap = Cap();
    while (_history.size() >= cap) {
        const float old = _history.front();
        _history.pop_front();
        // Dropping the measurement that held an extreme marks that extreme unknown. The rescan
        // waits for the push, so the queue is not empty and the new value counts.
        if (old == _min) _min = 0;
        if (old == _max) _max = 0;
    }
    _history.push_back(_new);
    if (_min == 0) _min = *std::min_element(_history.begin(), _history.end());
    if (_max == 0) _max = *std::max_element(_history.begin(), _history.end());
}

void FPS::OnGUI() {
    using engine::Color;
    using engine::Gui::DrawTexture;
    using engine::Gui::Label;
    using engine::Gui::SetColor;
    const auto& white = WhitePixel();
    const float L = static_cast<float>(engine::Screen::Width()) - 160 - 20;
    SetColor(Color(0, 0, 0, 0.75f));
    DrawTexture({L, 20, 160, 160}, white);
    const float p = 100.0f / static_cast<float>(Cap());
    // Rounded up so that neighbouring bars leave no gap: 21 slots give a step of about 4.76 and
    // bars 5 wide.
    const float width = std::ceil(p);
    const std::size_t n = _history.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<float>(n - 1 - i);
        // 55 between extremes of 50 and 60 gives a bar 60 high, standing on y 160. Equal extremes
        // would divide by zero, so they get the full height.
        const float h = _max > _min ? 120 * (_history[i] - _min) / (_max - _min) : 120;
        SetColor(i + 1 == n ? Color(1, 0.5f, 0, 1) : Color(0.4f, 0.4f, 0.4f, 1));
        DrawTexture({L + 110 - p * k - p, 160 - h, width, h}, white);
    }
    SetColor(Color::White());
    DrawTexture({L + 10, 39, 100, 1}, white);
    DrawTexture({L + 10, 160, 100, 1}, white);
    Label({L + 120, 30, 40, 20}, engine::FormatNumber(_max, "0.0"));
    Label({L + 120, 150, 40, 20}, engine::FormatNumber(_min, "0.0"));
    SetColor(Color(1, 0.6f, 0.2f, 1));
    Label({L + 120, 90, 40, 20}, engine::FormatNumber(_new, "0.0"));
}

}  // namespace game
