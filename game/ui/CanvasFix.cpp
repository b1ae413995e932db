/*
 * Awake reads the parent's size, picks a height for a 1080-wide rectangle, then scales it and puts
 * it at the local origin. Later changes of the parent or the screen are not followed.
 */
#include "game/ui/CanvasFix.h"

#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {
std::string Two(float a, float b) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(a), static_cast<double>(b));
    return text;
}
}  // namespace

void CanvasFix::Awake() {
    engine::ui::RectTransform& own = engine::ui::RectTransform::Of(gameObject());
    engine::ui::RectTransform* parent = own.parentRect();
    const engine::Vector2 size = parent ? parent->size() : engine::Vector2{};
    const float a = size.x, b = size.y;
    engine::Log::Info(Two(a, b));
    // A missing parent counts as size zero and stops here, before the divisions by a and b.
    if (!(a > 0) || !(b > 0)) {
        engine::Log::Error("CanvasFix: \"" + gameObject().name() + "\" has no parent rectangle to fit into");
        return;
    }
    float c = 0;
    // A parent of 1080 by 1440 gets the height 1920; one of 1080 by 2400 keeps its proportions and
    // gets 2400.
    if (16.0f / 9.0f > b / a) {
        engine::Log::Info(std::to_string(a / b));
        engine::Log::Info(std::to_string(a / b));
        c = 16.0f / 9.0f * 1080;
    } else {
        c = b * 1080 / a;
    }
    own.SetSizeDelta({1080, c});
    // This is b / c divided by the screen width in units of 1080: b = 1440, c = 1920 and a screen
    // 1081 wide give 0.75 / 1.
    const float scale = 1 / (c / b) / ((static_cast<float>(engine::Screen::Width()) - 1) / 1080);
    transform().SetLocalScale({scale, scale, scale});
    transform().SetLocalPosition({});
    for (const auto& object : black)
        if (engine::SceneObject* o = object.Get()) o->SetActive(true);
}

}  // namespace game
