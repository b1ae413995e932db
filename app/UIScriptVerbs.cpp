/*
 * Lets an input script click widgets and type into fields named by path, through the touchscreen
 * and the interface's input module. The verb readers check only the form of a line; once it is
 * due, its action looks the widget up and adds steps to one shared queue. FeedScriptedPointer
 * plays one step a call, so at one call a frame a click takes two frames and typing three, and
 * clicks due together follow one another.
 */
#include "app/UIScriptVerbs.h"

#include <deque>
#include <string>

#include "app/InputScript.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIActionInputModule.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanelBase.h"

namespace app {
namespace {

// The kind decides which fields count: Press reads target and at, Type reads text, and Release
// reads none of them.
struct Step {
    enum class Kind { Press, Release, Type } kind;
    engine::Handle<engine::SceneObject> target;  // pressed at its centre while it lives
    engine::Vector2 at;                          // else here, where it was when its line applied
    std::string text;
};

std::deque<Step>& Steps() {
    static std::deque<Step> steps;
    return steps;
}
// Steps still waiting at a reset are dropped, so they cannot play into what comes after it.
const engine::RegisteredReset kReset{[] { Steps().clear(); }};

constexpr const char* kPathHelp = "needs a PATH: a panel name, then object names down its tree";

// The widget at `path` when the panel is open and the widget shown, else nullptr.
engine::SceneObject* Resolve(const std::string& path) {
    game::UIManager* manager = game::UIManager::instance();
    if (!manager) return nullptr;
    // "Bag/Grid/Close" is split into the panel "Bag" and the path "Grid/Close" below it. Without a
    // slash, substr takes the whole path and the panel itself is the widget.
    const std::size_t slash = path.find('/');
    game::UIPanelBase* panel = manager->GetUIPanel<game::UIPanelBase>(path.substr(0, slash));
    if (!panel || !panel->gameObject().activeInHierarchy()) return nullptr;
    engine::Transform* t =
        slash == std::string::npos ? &panel->transform() : panel->transform().Find(path.substr(slash + 1));
    if (!t || !t->gameObject().activeInHierarchy()) return nullptr;
    return &t->gameObject();
}

// Runs when the line is due, so a throw here stops the script at that line. The rectangle check is
// what allows CentreOf to use the component without a test.
engine::SceneObject& Require(const std::string& path) {
    engine::SceneObject* widget = Resolve(path);
    if (!widget) throw InputScript::LineFailed(InputScript::Quote(path) + " names nothing open");
    if (!widget->GetComponent<engine::ui::RectTransform>())
        throw InputScript::LineFailed(InputScript::Quote(path) + " has no rectangle to press");
    return *widget;
}

// The widget must have a RectTransform.
engine::Vector2 CentreOf(const engine::SceneObject& widget) {
    const engine::Vector3 c = widget.GetComponent<engine::ui::RectTransform>()->WorldCenter();
    return {c.x, c.y};
}

void QueueClick(engine::SceneObject& widget) {
    Steps().push_back({Step::Kind::Press, &widget, CentreOf(widget), {}});
    Steps().push_back({Step::Kind::Release, &widget, {}, {}});
}

// The path is not looked up here, since the panel may open only later in the run.
std::optional<InputScript::Action> ClickVerb(const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1) {
        error = kPathHelp;
        return std::nullopt;
    }
    const std::string path = args[0];
    return [path] { QueueClick(Require(path)); };
}

// Splits at the first run of blanks and keeps later ones: "Shop/Name  two words" gives the path
// "Shop/Name" and the text "two words". With no text, just the newline is typed.
std::optional<InputScript::Action> TypeVerb(std::string_view rest, std::string& error) {
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    if (end == 0) {
        error = std::string(kPathHelp) + ", and the text to type";
        return std::nullopt;
    }
    const std::string path(rest.substr(0, end));
    std::size_t from = end;
    while (from < rest.size() && (rest[from] == ' ' || rest[from] == '\t')) ++from;
    const std::string text(rest.substr(from));
    return [path, text] {
        engine::SceneObject& field = Require(path);
        if (!field.GetComponent<engine::ui::InputField>())
            throw InputScript::LineFailed(InputScript::Quote(path) + " is not an input field");
        // The click is queued first, so the field has been touched by the time the text arrives.
        QueueClick(field);
        Steps().push_back({Step::Kind::Type, &field, {}, text + "\n"});
    };
}

}  // namespace

void RegisterUIScriptVerbs() {
    InputScript::RegisterVerb("click", ClickVerb);
    InputScript::RegisterTextVerb("type", TypeVerb);
}

// Meant to be called once before each frame. A step leaves the queue before it is played, so one
// that finds no device is logged and dropped and does not hold up the rest.
void FeedScriptedPointer() {
    if (Steps().empty()) return;
    const Step step = std::move(Steps().front());
    Steps().pop_front();
    if (step.kind == Step::Kind::Type) {
        engine::ui::EventSystem* events = engine::ui::EventSystem::current();
        auto* module = events ? events->GetComponent<game::UIActionInputModule>() : nullptr;
        if (module)
            module->TypeText(step.text);
        else
            engine::Log::Error("input script: no interface input takes the typed text");
        return;
    }
    engine::Touchscreen* screen = engine::Touchscreen::current();
    if (!screen) {
        engine::Log::Error("input script: no touchscreen to press");
        return;
    }
    if (step.kind == Step::Kind::Press) {
        const engine::SceneObject* target = step.target.Get();
        // The centre is taken again because the widget may have moved since the line applied. The
        // position is set before the press, so that the touch begins there.
        screen->position().SetVector2(target ? CentreOf(*target) : step.at);
        screen->press().Press();
    } else {
        screen->press().Release();
    }
}

}  // namespace app
