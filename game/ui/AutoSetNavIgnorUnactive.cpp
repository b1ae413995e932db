/*
 * Awake stores each selectable's navigation, and Set rewrites the live links from that store,
 * walking past hidden controls. Awake has to come first, since an empty store leaves Set nothing
 * to repair. Showing or hiding a control later changes no link until Set is called again.
 */
#include "game/ui/AutoSetNavIgnorUnactive.h"

namespace game {
namespace {

using Link = engine::Handle<engine::ui::Selectable> engine::ui::Navigation::*;

bool Shown(const engine::ui::Selectable& s) {
    return s.gameObject().activeInHierarchy();
}

}  // namespace

void AutoSetNavIgnorUnactive::Awake() {
    defaultSetting.clear();
    for (engine::ui::Selectable* s : GetComponentsInChildren<engine::ui::Selectable>(true))
        defaultSetting.emplace_back(s, s->navigation);
}

void AutoSetNavIgnorUnactive::Set() {
    constexpr Link kDirections[] = {
        &engine::ui::Navigation::selectOnUp, &engine::ui::Navigation::selectOnDown,
        &engine::ui::Navigation::selectOnLeft, &engine::ui::Navigation::selectOnRight};
    for (const auto& [handle, navigation] : defaultSetting) {
        engine::ui::Selectable* control = handle.Get();
        if (!control) continue;
        // Undoes the previous repair first, so a control that is shown again gets its original
        // incoming links back.
        control->navigation = navigation;
        // Hidden controls are restored but not repaired.
        if (!Shown(*control) || control->navigation.mode != engine::ui::Navigation::Mode::Explicit) continue;
        for (Link link : kDirections) {
            engine::ui::Selectable* hidden = (control->navigation.*link).Get();
            if (!hidden || Shown(*hidden)) continue;
            engine::ui::Selectable* found = nullptr;
            engine::ui::Selectable* at = hidden;
            // The bound ends the walk when hidden controls link to each other in a circle.
            for (int step = 0; step < kMaxSteps; ++step) {
                engine::ui::Selectable* next = (at->navigation.*link).Get();
                if (!next) break;
                if (Shown(*next)) {
                    found = next;
                    break;
                }
                at = next;
            }
            control->navigation.*link = found;
        }
    }
}

}  // namespace game
