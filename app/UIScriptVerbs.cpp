/*
 * Turns script lines into a queue of small steps and plays that queue back one step per call.
 * Reading a line checks only the form of its arguments; the path is looked up when the returned
 * action runs, so it may name something that opens later. That lookup either yields a shown widget
 * with a rectangle or throws LineFailed, before anything is queued. The actions append to the one
 * shared queue and FeedScriptedPointer takes from its front, so steps play in the order their
 * lines ran.
 */
#include "app/UIScriptVerbs.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/InputScript.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIActionInputModule.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanelBase.h"

namespace app {
namespace {

struct Step {
    enum class Kind { Press, Release, Type } kind;
    engine::Handle<engine::SceneObject> target;  // pressed at its centre while it lives
    engine::Vector2 at;                          // else here, where it was when its line applied
    std::string text;
};

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
std::deque<Step>& Steps() {
    static std::deque<Step> steps;
    return steps;
}
// Drops steps still pending at a reset, which would otherwise play into whatever is loaded next.
const engine::RegisteredReset kReset{[] { Steps().clear(); }};

constexpr const char* kPathHelp =
    "needs a PATH: an open panel or an object under a canvas, then object names down its tree";

// The names listed in an error, at most this many.
constexpr std::size_t kListedNames = 40;

// The child of `parent` named `name`; a shown one before a hidden one of the same name (a hidden
// template beside its shown copies).
engine::Transform* Child(const engine::Transform& parent, std::string_view name) {
    engine::Transform* hidden = nullptr;
    for (engine::Transform* child : parent.Children()) {
        // A destroyed object can still be listed among its parent's children, so it must be passed
        // over.
        if (!child->gameObject().IsAlive() || child->gameObject().name() != name) continue;
        // This depends on the ancestors too: under a hidden parent no child counts as shown, and
        // the first live match is returned.
        if (child->gameObject().activeInHierarchy()) return child;
        if (!hidden) hidden = child;
    }
    return hidden;
}

// Every canvas of the loaded scenes that is shown: what a path may start under.
std::vector<engine::Transform*> Canvases() {
    std::vector<engine::Transform*> out;
    for (engine::Scene* scene : engine::SceneManager::Loaded())
        for (engine::ui::Canvas* canvas : scene->FindObjectsOfType<engine::ui::Canvas>())
            out.push_back(&canvas->transform());
    return out;
}

// The first name of a path: an open panel by its name, else an object of that name directly under a
// canvas (the dialogue overlay, the on-screen controls).
engine::Transform* First(std::string_view name) {
    // A shown panel wins over a canvas child of the same name; a hidden one falls through to the
    // search below.
    if (game::UIManager* manager = game::UIManager::instance())
        if (game::UIPanelBase* panel = manager->GetUIPanel<game::UIPanelBase>(std::string(name));
            panel && panel->gameObject().activeInHierarchy())
            return &panel->transform();
    engine::Transform* hidden = nullptr;
    for (engine::Transform* canvas : Canvases()) {
        engine::Transform* child = Child(*canvas, name);
        if (child && child->gameObject().activeInHierarchy()) return child;
        // The search goes on past a hidden match, since a later canvas may hold a shown object of
        // that name.
        if (child && !hidden) hidden = child;
    }
    return hidden;
}

// Counts every name, even those past the limit that it leaves out, so that Listed can tell how
// many are missing.
void AppendName(std::string& list, std::size_t& listed, const engine::Transform& t) {
    if (listed++ >= kListedNames) return;
    list += (list.empty() ? "" : ", ") + t.gameObject().name();
    if (!t.gameObject().activeInHierarchy()) list += " (hidden)";
}

// With 45 names counted, the list holds 40 and ends in ", and 5 more".
std::string Listed(std::string list, std::size_t listed) {
    if (list.empty()) return "none";
    if (listed > kListedNames) list += ", and " + std::to_string(listed - kListedNames) + " more";
    return list;
}

std::string ChildNames(const engine::Transform& t) {
    std::string list;
    std::size_t listed = 0;
    for (const engine::Transform* child : t.Children())
        if (child->gameObject().IsAlive()) AppendName(list, listed, *child);
    return Listed(std::move(list), listed);
}

std::string OpenPanels() {
    std::string list;
    if (const game::UIManager* manager = game::UIManager::instance())
        for (const std::string& name : manager->OpenPanelNames()) list += (list.empty() ? "" : ", ") + name;
    return list.empty() ? "none" : list;
}

// The object names of a path, split at "/".
std::vector<std::string_view> Names(std::string_view path) {
    // The result has at least one element, so callers may read names[0]: an empty path gives one
    // empty name, and "a/" gives "a" and an empty name. The views point into `path`, which must
    // outlive them.
    std::vector<std::string_view> names;
    for (std::size_t from = 0;;) {
        const std::size_t slash = path.find('/', from);
        names.push_back(path.substr(from, slash == std::string_view::npos ? slash : slash - from));
        if (slash == std::string_view::npos) return names;
        from = slash + 1;
    }
}

// Why `path` names nothing shown, with what is there instead: the open panels, the deepest shown object
// on the way and its children, so that the next try can be the right one.
std::string NothingThere(const std::string& path) {
    // The parenthesis opened here is closed by both returns below.
    const std::string why = InputScript::Quote(path) + " names nothing open (open panels: " + OpenPanels();
    const std::vector<std::string_view> names = Names(path);
    engine::Transform* deepest = First(names[0]);
    if (!deepest || !deepest->gameObject().activeInHierarchy()) {
        std::string list;
        std::size_t listed = 0;
        for (const engine::Transform* canvas : Canvases())
            for (const engine::Transform* child : canvas->Children())
                if (child->gameObject().IsAlive()) AppendName(list, listed, *child);
        return why + "; no open panel or object under a canvas is named " + InputScript::Quote(names[0]) +
               "; under the canvases: " + Listed(std::move(list), listed) + ")";
    }
    std::string found(names[0]);
    // Unlike Resolve, this walk stops at the first hidden object, so `found` holds only the shown
    // part of the path.
    for (std::size_t i = 1; i < names.size(); ++i) {
        engine::Transform* next = Child(*deepest, names[i]);
        if (!next || !next->gameObject().activeInHierarchy()) break;
        deepest = next;
        found += "/" + std::string(names[i]);
    }
    return why + "; deepest shown: " + InputScript::Quote(found) + ", whose children are " +
           ChildNames(*deepest) + ")";
}

// The widget at `path` when it is shown, else nullptr.
engine::SceneObject* Resolve(const std::string& path) {
    const std::vector<std::string_view> names = Names(path);
    engine::Transform* t = First(names[0]);
    // The walk may pass through hidden objects; checking the last one is enough, because it is
    // active in the hierarchy only if its ancestors are.
    for (std::size_t i = 1; t && i < names.size(); ++i) t = Child(*t, names[i]);
    if (!t || !t->gameObject().activeInHierarchy()) return nullptr;
    return &t->gameObject();
}

engine::SceneObject& Require(const std::string& path) {
    engine::SceneObject* widget = Resolve(path);
    if (!widget) throw InputScript::LineFailed(NothingThere(path));
    // CentreOf uses the RectTransform without a null check and relies on this one.
    if (!widget->GetComponent<engine::ui::RectTransform>())
        throw InputScript::LineFailed(InputScript::Quote(path) + " has no rectangle to press");
    return *widget;
}

engine::Vector2 CentreOf(const engine::SceneObject& widget) {
    const engine::Vector3 c = widget.GetComponent<engine::ui::RectTransform>()->WorldCenter();
    return {c.x, c.y};
}

// Press and release are separate steps so that they fall on separate calls of the feeder. The
// release needs no position, as the touch comes up where it went down.
void QueueClick(engine::SceneObject& widget) {
    Steps().push_back({Step::Kind::Press, &widget, CentreOf(widget), {}});
    Steps().push_back({Step::Kind::Release, &widget, {}, {}});
}

std::optional<InputScript::Action> ClickVerb(const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 1) {
        error = kPathHelp;
        return std::nullopt;
    }
    // The action runs after this call has returned, so it captures its own copy of the path.
    const std::string path = args[0];
    return [path] { QueueClick(Require(path)); };
}

// Splits the line at the first run of blanks only: "Panel/name  Ann Lee" gives the path
// "Panel/name" and the text "Ann Lee". Without a text, just the newline is typed.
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
        QueueClick(field);
        // Queued behind the click, because the typed text is handed on without naming a field:
        // "Ann" becomes press, release, then "Ann\n".
        Steps().push_back({Step::Kind::Type, &field, {}, text + "\n"});
    };
}

}  // namespace

// Click takes its arguments already split, while type takes the raw rest of the line, which keeps
// the blanks inside its text.
void RegisterUIScriptVerbs() {
    InputScript::RegisterVerb("click", ClickVerb);
    InputScript::RegisterTextVerb("type", TypeVerb);
}

void FeedScriptedPointer() {
    if (Steps().empty()) return;
    // Moved out first, since pop_front destroys the element. The step is used up even when the
    // input it needs is absent: that is logged and not retried.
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
        // The centre is taken afresh, so a widget that moved while the step waited is still hit.
        // The position is set before the press so that the touch starts there.
        screen->position().SetVector2(target ? CentreOf(*target) : step.at);
        screen->press().Press();
    } else {
        screen->press().Release();
    }
}

}  // namespace app
