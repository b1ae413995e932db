#include "app/Describe.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "app/DemoLevel.h"
#include "app/DemoWorld.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/actors/EnemyActor.h"
#include "game/screens/DialogueOverlay.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanelBase.h"
#include "game/world/BigDoor.h"
#include "game/world/CheckItemToggle.h"
#include "game/world/Gear.h"
#include "game/world/GroundSpike.h"
#include "game/world/SaveBuild.h"
#include "game/world/SunMoonToggle.h"
#include "game/world/TriggerDialogue.h"
#include "game/world/littleDoor.h"

namespace app {
namespace {

// One decimal, and never "-0.0", as the summary writes positions.
std::string OneDecimal(float v) {
    std::string text = fmt::format("{:.1f}", v);
    return text == "-0.0" ? "0.0" : text;
}

template <class T>
void Places(const engine::Scene& level, const char* kind, std::ostream& out,
            bool (*keep)(const T&) = nullptr) {
    for (const T* c : level.FindObjectsOfType<T>(true)) {
        if (keep && !keep(*c)) continue;
        const engine::Vector3 p = c->transform().position();
        out << kind << ' ' << c->gameObject().name() << ' ' << OneDecimal(p.x) << ',' << OneDecimal(p.y)
            << ',' << OneDecimal(p.z) << '\n';
    }
}

const char* WidgetKind(const engine::SceneObject& o) {
    if (o.GetComponent<engine::ui::InputField>()) return "field";
    if (o.GetComponent<engine::ui::Slider>()) return "slider";
    if (o.GetComponent<engine::ui::Toggle>()) return "toggle";
    if (o.GetComponent<engine::ui::Selectable>()) return "button";
    return nullptr;
}

// The widgets under `o` that take a click or typing, by path from `path` (o's own); a widget that the
// template keeps hidden until something shows it says so. A dialogue overlay's hidden option template
// stands for the options it is copied into.
void Widgets(const engine::SceneObject& o, const std::string& path, bool hidden, std::ostream& out) {
    hidden = hidden || !o.activeSelf();
    const auto* overlay = o.GetComponentInParent<game::DialogueOverlay>(true);
    if (overlay && overlay->optionButton && &overlay->optionButton->gameObject() == &o) {
        const std::string group = path.substr(0, path.rfind('/'));
        out << "button " << group << "/option0 (a choice's options: option0, option1, ... in order)\n";
        return;
    }
    if (const char* kind = WidgetKind(o))
        out << kind << ' ' << path << (hidden ? " (hidden at first)" : "") << '\n';
    for (const engine::Transform* child : o.transform().Children())
        Widgets(child->gameObject(), path + "/" + child->gameObject().name(), hidden, out);
}

}  // namespace

void Describe(std::ostream& out) {
    // Built into a scene that never goes live: nothing wakes, so no save is read or written; without a
    // data folder the navigation mesh is built without keeping its cache file either.
    engine::Scene level(kScenes[kMainSceneIndex].name, kMainSceneIndex);
    std::vector<engine::LogLine> built;
    {
        const engine::LogCapture quiet;
        const std::string dataFolder = engine::Application::PersistentDataPath();
        engine::Application::SetPersistentDataPath("");
        BuildDemoLevel(level);
        engine::Application::SetPersistentDataPath(dataFolder);
        built = quiet.Lines();
    }
    // What the build says is not the list; only its warnings and errors are worth a line.
    for (const engine::LogLine& line : built)
        if (line.level != engine::LogLevel::Info) engine::Log::Write(line.level, line.text);

    Places<game::SaveBuild>(level, "savepoint", out);
    Places<game::SunMoonToggle>(level, "switch", out);
    Places<game::CheckItemToggle>(level, "lock", out);
    Places<game::BigDoor>(level, "door", out);
    Places<game::littleDoor>(level, "door", out);
    Places<game::TriggerDialogue>(
        level, "pickup", out, [](const game::TriggerDialogue& t) { return IsGroundItem(t.gameObject()); });
    Places<game::TriggerDialogue>(
        level, "dialogue", out, [](const game::TriggerDialogue& t) { return !IsGroundItem(t.gameObject()); });
    Places<game::EnemyActor>(level, "enemy", out);
    Places<game::GroundSpike>(level, "trap", out);
    Places<game::Gear>(level, "trap", out);

    for (const std::string& name : game::UIManager::PanelTemplateNames())
        if (auto panel = engine::Assets::Find<engine::Prototype>(game::UIManager::PanelAddress(name)))
            Widgets(panel->Root(), name, false, out);
    // What the level puts on its canvases beside the panels (the dialogue overlay).
    for (const engine::ui::Canvas* canvas : level.FindObjectsOfType<engine::ui::Canvas>(true))
        for (const engine::Transform* child : canvas->transform().Children())
            // A canvas below a canvas lists its own children.
            if (!child->gameObject().GetComponent<game::UIPanelBase>() &&
                !child->gameObject().GetComponent<engine::ui::Canvas>())
                Widgets(child->gameObject(), child->gameObject().name(), false, out);
}

}  // namespace app
