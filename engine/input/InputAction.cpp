/*
 * Turns the bindings of action maps into live controls, and their values into action phases and
 * events. An asset owns maps and a map owns actions; Resolve turns an action's bindings into
 * records holding controls and processors, which Enable and Evaluate then read, so it has to run
 * before either can see a control. Enabling an action puts its map on a shared list, and
 * UpdateEnabledActionMaps walks that list: map, then enabled action, then Evaluate for the
 * strongest input, then Raise for the phase changes. Handlers run in the middle of that walk and
 * may disable or destroy what called them, so the code around an event takes a life reference
 * first and checks it before touching members again.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/input/InputInternal.h"
#include "engine/input/ListSnapshot.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Raw pointers, not owned. A map appears at most once, guarded by its `registered_` flag, and
// takes itself off in its destructor.
std::vector<InputActionMap*>& EnabledMaps() {
    static std::vector<InputActionMap*> maps;
    return maps;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece,
// because the loop also runs with `start` equal to the size. Callers skip the empty ones
// themselves. The views point into `s`, so its text must outlive the result.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find(sep, start);
        if (end == std::string_view::npos) end = s.size();
        out.push_back(Trim(s.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

std::string_view StripBraces(std::string_view id) {
    if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
    return id;
}

// An empty `a` equals nothing, so a binding or action without an id is never found by one. Braces
// are optional on either side: "{ab}" equals "ab".
bool IdEqual(std::string_view a, std::string_view b) {
    return !a.empty() && NamesEqual(StripBraces(a), StripBraces(b));
}

// Length over the first `dims` components: (3, 4) with `dims` 2 gives 5. Components beyond `dims`
// are ignored.
float MagnitudeOf(const ControlValue& v, int dims) {
    float sum = 0;
    for (int i = 0; i < dims; ++i) sum += v.v[i] * v.v[i];
    return std::sqrt(sum);
}

int Dims(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::Axis:
            return 1;
        case ControlKind::Vector2:
            return 2;
        case ControlKind::Vector3:
            return 3;
        case ControlKind::Quaternion:
            return 4;
    }
    return 1;
}

// Case-insensitive glob with "*" over a control path.
bool Glob(std::string_view pattern, std::string_view text) {
    // Most binding paths name one control: every control of every device is tried against them, and a
    // length that differs settles it at once.
    if (pattern.find('*') == std::string_view::npos) return NamesEqual(pattern, text);
    if (pattern.empty()) return text.empty();
    if (pattern[0] == '*') {
        for (std::size_t i = 0; i <= text.size(); ++i)
            if (Glob(pattern.substr(1), text.substr(i))) return true;
        return false;
    }
    return !text.empty() && NamesEqual(pattern.substr(0, 1), text.substr(0, 1)) &&
           Glob(pattern.substr(1), text.substr(1));
}

// One row per control that serves a usage on a layout. A usage may have several rows, and a
// "{usage}" path takes every row that fits its layout.
struct Usage {
    std::string_view usage, layout, path;
};
constexpr Usage kUsages[] = {
    {"Submit", "Keyboard", "enter"},
    {"Submit", "Gamepad", "buttonSouth"},
    {"Cancel", "Keyboard", "escape"},
    {"Cancel", "Gamepad", "buttonEast"},
};

// The controls a binding path names on the devices of the system. `known` tells whether the path
// names a layout and a control that exist, driven here or not.
std::vector<InputControl*> ResolvePath(std::string_view path, bool& known) {
    std::vector<InputControl*> out;
    known = false;
    std::string_view layout, rest;
    if (path.starts_with("<")) {
        const auto close = path.find('>');
        if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') return out;
        layout = path.substr(1, close - 1);
        rest = path.substr(close + 2);
    } else if (path.starts_with("*/")) {
        layout = "*";
        rest = path.substr(2);
    } else {
        return out;
    }
    if (rest.starts_with("{") && rest.ends_with("}")) {
        const std::string_view usage = rest.substr(1, rest.size() - 2);
        for (const Usage& u : kUsages) {
            if (!NamesEqual(u.usage, usage) || (layout != "*" && !NamesEqual(layout, u.layout))) continue;
            // Set by the table row alone, before devices are looked at, so a usage whose device is
            // absent is still known and draws no warning from Resolve.
            known = true;
            for (InputDevice* d : InputSystem::devices())
                if (NamesEqual(d->layout(), u.layout))
                    if (InputControl* c = d->TryGetControl(u.path)) out.push_back(c);
        }
        return out;
    }
    // A named layout is checked against its control table, not the devices, so an absent gamepad
    // gives an empty but known result. Under "*" there is no such table, and `known` depends on a
    // device control matching below.
    if (layout != "*") {
        const std::vector<LayoutControl>* controls = FindLayout(layout);
        if (!controls) return out;
        known = std::any_of(controls->begin(), controls->end(),
                            [&](const LayoutControl& c) { return Glob(rest, c.path); });
    }
    for (InputDevice* d : InputSystem::devices()) {
        if (layout != "*" && !NamesEqual(d->layout(), layout)) continue;
        for (const auto& c : d->allControls())
            if (Glob(rest, c->path())) out.push_back(c.get()), known = true;
    }
    return out;
}

}  // namespace

// ---- bindings, processors, schemes

InputBinding InputBinding::MaskByGroup(std::string group) {
    // Only `groups` is set; Matches skips empty mask fields, so such a mask tests the groups and
    // nothing else.
    InputBinding mask;
    mask.groups = std::move(group);
    return mask;
}

std::vector<std::string> InputBinding::GroupList() const {
    std::vector<std::string> out;
    for (std::string_view g : Split(groups, ';'))
        if (!g.empty()) out.emplace_back(g);
    return out;
}

// Each filled field of the mask must agree, and an empty field asks nothing, so an empty mask
// matches every binding. For groups the binding must hold all those the mask lists: mask "A;B"
// accepts "B;C;A" and refuses "A".
bool InputBinding::Matches(const InputBinding& mask) const {
    if (!mask.name.empty() && !NamesEqual(mask.name, name)) return false;
    if (!mask.id.empty() && !IdEqual(mask.id, id)) return false;
    if (!mask.path.empty() && !NamesEqual(mask.path, path)) return false;
    if (!mask.action.empty() && !NamesEqual(mask.action, action)) return false;
    if (!mask.groups.empty()) {
        const std::vector<std::string> mine = GroupList();
        for (const std::string& wanted : mask.GroupList())
            if (std::none_of(mine.begin(), mine.end(),
                             [&](const std::string& g) { return NamesEqual(g, wanted); }))
                return false;
    }
    return true;
}

// Processors come out in text order, which is the order they are applied in. An unknown name or a
// bad parameter throws std::runtime_error, which Resolve lets through to its caller.
std::vector<InputProcessor> InputProcessor::ParseList(std::string_view text) {
    std::vector<InputProcessor> out;
    if (Trim(text).empty()) return out;
    // Items are ","-separated outside parentheses; parameters are ","-separated inside.
    std::vector<std::string_view> items;
    int depth = 0;
    std::size_t start = 0;
    // Runs one step past the end with a made-up comma, so the last item is pushed by the same
    // branch as the others. In "Invert,StickDeadzone(min=0.1,max=0.9)" the first comma is at depth
    // 0 and splits; the second is at depth 1 and stays inside its item.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char ch = i < text.size() ? text[i] : ',';
        if (ch == '(') ++depth;
        if (ch == ')') --depth;
        if (ch == ',' && depth == 0) {
            items.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    for (std::string_view item : items) {
        std::string_view name = item, params;
        if (const auto open = item.find('('); open != std::string_view::npos) {
            if (!item.ends_with(")"))
                throw std::runtime_error("processor \"" + std::string(item) + "\" lacks its \")\"");
            name = Trim(item.substr(0, open));
            params = item.substr(open + 1, item.size() - open - 2);
        }
        InputProcessor p;
        if (name == "StickDeadzone")
            p.kind = Kind::StickDeadzone;
        else if (name == "Invert")
            p.kind = Kind::Invert;
        else
            throw std::runtime_error("unknown processor \"" + std::string(name) + "\"");
        // Without parameters Split yields a single empty piece, which is skipped, so the processor
        // keeps its default limits.
        for (std::string_view param : Split(params, ',')) {
            if (param.empty()) continue;
            const auto eq = param.find('=');
            const std::string_view key = eq == std::string_view::npos ? param : Trim(param.substr(0, eq));
            const std::string_view val =
                eq == std::string_view::npos ? std::string_view{} : Trim(param.substr(eq + 1));
            float number = 0;
            auto [end, ec] = std::from_chars(val.data(), val.data() + val.size(), number);
            // The whole value must be a finite number: "0.1x" stops before the "x" and is refused,
            // as is a key without "=". Invert takes no parameters, so anything given to it ends in
            // the throw below.
            const bool ok = ec == std::errc{} && end == val.data() + val.size() && std::isfinite(number);
            if (p.kind == Kind::StickDeadzone && ok && key == "min")
                p.min = number;
            else if (p.kind == Kind::StickDeadzone && ok && key == "max")
                p.max = number;
            else
                throw std::runtime_error("processor \"" + std::string(name) + "\" cannot take \"" +
                                         std::string(param) + "\"");
        }
        // Checked after all parameters, since min and max may come in either order or alone. The
        // strict `max > min` keeps the divisor in Apply above zero.
        if (p.kind == Kind::StickDeadzone && !(p.min >= 0 && p.max > p.min))
            throw std::runtime_error("processor \"" + std::string(item) + "\" needs 0 <= min < max");
        out.push_back(p);
    }
    return out;
}

ControlValue InputProcessor::Apply(const ControlValue& value) const {
    ControlValue out = value;
    if (kind == Kind::Invert) {
        for (float& f : out.v) f = 0.0f - f;  // keeps a zero positive
        return out;
    }
    const float m = MagnitudeOf(value, 2);
    // The second test matters when min is 0: a centred stick would otherwise be divided by its
    // zero length.
    if (m < min || m <= 0) return {};
    const float scaled = std::min(1.0f, (std::min(m, max) - min) / (max - min));
    out.v[0] = value.v[0] / m * scaled;
    out.v[1] = value.v[1] / m * scaled;
    return out;
}

// The requirement must be the bare layout in angle brackets, such as "<Gamepad>"; a longer path
// does not match.
bool InputControlScheme::NamesDevice(const InputDevice& device) const {
    return std::any_of(deviceRequirements.begin(), deviceRequirements.end(),
                       [&](const InputDeviceRequirement& r) {
                           return NamesEqual(r.controlPath, "<" + device.layout() + ">");
                       });
}

// Optional requirements never stand in the way, and a scheme with no requirements is usable. The
// layout may be written with or without its angle brackets.
bool InputControlScheme::IsUsable() const {
    for (const InputDeviceRequirement& r : deviceRequirements) {
        if (r.isOptional) continue;
        std::string_view layout = r.controlPath;
        if (layout.starts_with("<") && layout.ends_with(">")) layout = layout.substr(1, layout.size() - 2);
        if (!InputSystem::FindDevice(layout)) return false;
    }
    return true;
}

// ---- actions

// Whether a binding is live under the asset's binding mask, decided once per mask.
struct InputAction::LiveCache {
    // Compared with the asset's mask version by BindingLive. While that version is 0, the default
    // `live = true` stands without a check.
    std::uint64_t maskVersion = 0;
    bool live = true;
};

// One record per plain binding or composite. It points into the map's binding list, so changing
// that list leaves these pointers stale until Resolve runs again.
struct InputAction::Resolved {
    // One binding of one direction. Its processors act on the control's value before the
    // direction's strength is taken; the composite's own processors act later, on the finished
    // vector.
    struct Part {
        const InputBinding* binding;
        std::vector<InputProcessor> processors;
        std::vector<InputControl*> controls;
        LiveCache live{};
    };
    const InputBinding* binding = nullptr;
    LiveCache live;
    std::vector<InputProcessor> processors;
    std::vector<InputControl*> controls;  // a plain binding
    bool composite = false;
    int mode = 0;  // 2D vector: 0 digital normalised, 1 digital, 2 analog
    // Each direction may have several bindings; it reads the strongest.
    std::vector<Part> up, down, left, right;
};

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type)
    : map_(&map), name_(std::move(name)), id_(std::move(id)), type_(type) {}

// Marked dead first, so that an event further up the call stack sees it on return. No canceled
// event is raised from a destructor.
InputAction::~InputAction() {
    MarkDead();
    Deactivate(false);
}

std::string InputAction::ToString() const {
    return map_->name() + "/" + name_;
}

// A part of a composite belongs to the action its composite names, so the last composite seen
// supplies the owner. This relies on parts following their composite in the map's list. An owner
// may be given as a name or an id.
std::vector<const InputBinding*> InputAction::bindings() const {
    std::vector<const InputBinding*> out;
    const InputBinding* composite = nullptr;
    for (const InputBinding& b : map_->bindings()) {
        if (b.isComposite) composite = &b;
        const std::string& owner = b.isPartOfComposite && composite ? composite->action : b.action;
        if (NamesEqual(owner, name_) || IdEqual(owner, id_)) out.push_back(&b);
    }
    return out;
}

// Update stamps the frame number on the press, and this holds while that frame lasts, so nothing
// has to be cleared afterwards. A disabled action answers false even in the frame of its press.
bool InputAction::WasPressedThisFrame() const {
    return enabled_ && pressedFrame_ == Time::frameCount();
}
bool InputAction::WasReleasedThisFrame() const {
    return enabled_ && releasedFrame_ == Time::frameCount();
}
bool InputAction::WasPerformedThisFrame() const {
    return enabled_ && performedFrame_ == Time::frameCount();
}

// Rebuilds everything from the map's bindings, which come in list order: a composite opens a
// record and the parts after it fill its directions.
void InputAction::Resolve() {
    resolved_.clear();
    if (!interactions_.empty())
        Log::Warning("input action " + ToString() + ": interactions \"" + interactions_ +
                     "\" are not supported and are ignored");
    Resolved* composite = nullptr;
    for (const InputBinding* b : bindings()) {
        bool known = false;
        if (b->isComposite) {
            auto r = std::make_unique<Resolved>();
            r->binding = b;
            r->composite = true;
            std::string_view path = b->path;
            // For "2DVector(mode=2)" the text between the parentheses is "mode=2", and the digits
            // start 5 characters in. A number outside 0..2 is clamped, so "mode=7" acts as 2, and
            // text that is no number leaves 0.
            if (const auto open = path.find('('); open != std::string_view::npos) {
                for (std::string_view param : Split(path.substr(open + 1, path.size() - open - 2), ',')) {
                    int mode = 0;
                    if (!param.starts_with("mode=")) continue;
                    std::from_chars(param.data() + 5, param.data() + param.size(), mode);
                    r->mode = std::clamp(mode, 0, 2);
                }
            }
            r->processors = InputProcessor::ParseList(b->processors);
            // Stays valid when `resolved_` grows: the vector moves the owning pointers, not the
            // records.
            composite = r.get();
            resolved_.push_back(std::move(r));
            continue;
        }
        if (!b->interactions.empty())
            Log::Warning("input binding \"" + b->path + "\" of " + ToString() + ": interactions \"" +
                         b->interactions + "\" are not supported and are ignored");
        // ResolvePath sets `known` here, so the warning must come after. A path to an absent
        // device is known and simply has no controls.
        Resolved::Part part{b, InputProcessor::ParseList(b->processors), ResolvePath(b->path, known), {}};
        if (!known)
            Log::Warning("input binding \"" + b->path + "\" of " + ToString() + " names no known control");
        if (b->isPartOfComposite) {
            // A part with no open composite has no direction to feed and is left out.
            if (!composite) continue;
            std::vector<Resolved::Part>* slot = NamesEqual(b->name, "up")      ? &composite->up
                                                : NamesEqual(b->name, "down")  ? &composite->down
                                                : NamesEqual(b->name, "left")  ? &composite->left
                                                : NamesEqual(b->name, "right") ? &composite->right
                                                                               : nullptr;
            if (!slot) {
                Log::Warning("input binding part \"" + b->name + "\" of " + ToString() +
                             " is not up, down, left or right");
                continue;
            }
            slot->push_back(std::move(part));
            continue;
        }
        // A plain binding closes the composite, so parts listed after it no longer join the
        // earlier one.
        composite = nullptr;
        auto r = std::make_unique<Resolved>();
        r->binding = b;
        r->processors = std::move(part.processors);
        r->controls = std::move(part.controls);
        resolved_.push_back(std::move(r));
    }
}

// Runs for each binding on every update, so the group lists are split and compared only when the
// mask's version has moved. A composite's own entry counts as live because its parts are tested
// one by one.
bool InputAction::BindingLive(const InputBinding& binding, LiveCache& cache) const {
    const InputActionAsset& asset = *map_->asset();
    if (cache.maskVersion == asset.bindingMaskVersion()) return cache.live;
    const auto& mask = asset.bindingMask();
    // A binding without a group serves every scheme.
    cache.live = !mask || binding.isComposite || binding.GroupList().empty() || binding.Matches(*mask);
    cache.maskVersion = asset.bindingMaskVersion();
    return cache.live;
}

// A control counts when its device is still added, is among the asset's devices if the asset
// restricts them, and is not still held from before Enable. A held control is ignored while it
// keeps the value noted then; at the first change the note is erased, so returning to that same
// value counts.
bool InputAction::ControlLive(InputControl& control) {
    if (!control.device().added()) return false;
    if (const auto& devices = map_->asset()->devices())
        if (std::find(devices->begin(), devices->end(), &control.device()) == devices->end()) return false;
    auto it = std::find_if(ignoredUntilChange_.begin(), ignoredUntilChange_.end(),
                           [&](const auto& e) { return e.first == &control; });
    if (it == ignoredUntilChange_.end()) return true;
    if (control.value() == it->second) return false;
    ignoredUntilChange_.erase(it);
    return true;
}

// Picks the strongest input over all resolved bindings. Values pass through the binding's
// processors first and the action's own last, and strength is measured after both. The comparison
// is strict, so on a tie the earlier binding wins.
InputAction::Candidate InputAction::Evaluate() {
    Candidate best;
    auto consider = [&](ControlValue v, int dims, InputControl* c) {
        for (const InputProcessor& p : processorList_) v = p.Apply(v);
        const float m = MagnitudeOf(v, dims);
        if (m > best.magnitude) best = {v, m, c};
    };
    for (const auto& r : resolved_) {
        if (!r->composite) {
            if (!BindingLive(*r->binding, r->live)) continue;
            for (InputControl* c : r->controls) {
                if (!ControlLive(*c)) continue;
                ControlValue v = c->value();
                for (const InputProcessor& p : r->processors) v = p.Apply(v);
                consider(v, Dims(c->kind()), c);
            }
            continue;
        }
        // The composite reports one control: the strongest part over all four directions, measured
        // before the digital rounding below.
        InputControl* strongest = nullptr;
        float strongestValue = 0;
        auto partValue = [&](std::vector<Resolved::Part>& parts) {
            float out = 0;
            for (Resolved::Part& part : parts) {
                if (!BindingLive(*part.binding, part.live)) continue;
                for (InputControl* c : part.controls) {
                    if (!ControlLive(*c)) continue;
                    ControlValue v = c->value();
                    for (const InputProcessor& p : part.processors) v = p.Apply(v);
                    const float m = MagnitudeOf(v, Dims(c->kind()));
                    out = std::max(out, m);
                    if (m > strongestValue) strongestValue = m, strongest = c;
                }
            }
            // In the digital modes a direction is fully on from the press point and off below it;
            // mode 2 keeps the analog strength.
            if (r->mode != 2) out = out >= InputControl::kPressPoint ? 1.0f : 0.0f;
            return out;
        };
        // Opposite directions held together cancel to 0. Up and right together give (1, 1), which
        // mode 0 shortens to about (0.71, 0.71) so that diagonals are no longer than straight
        // moves; mode 1 leaves it at (1, 1).
        ControlValue v;
        v.v[0] = partValue(r->right) - partValue(r->left);
        v.v[1] = partValue(r->up) - partValue(r->down);
        if (r->mode == 0) {
            const float m = MagnitudeOf(v, 2);
            if (m > 0) v.v[0] /= m, v.v[1] /= m;
        }
        for (const InputProcessor& p : r->processors) v = p.Apply(v);
        consider(v, 2, strongest);
    }
    return best;
}

// Returns whether the action is still alive and enabled after the handlers ran. On false the
// caller must touch no member, as the action may be gone; `enabled_` itself is read only once the
// life check has passed.
bool InputAction::Raise(InputActionPhase phase, Event<const CallbackContext&>& event) {
    phase_ = phase;
    if (phase == InputActionPhase::Performed) performedFrame_ = Time::frameCount();
    CallbackContext ctx;
    ctx.action_ = this;
    ctx.phase_ = phase;
    ctx.control_ = control_;
    ctx.value_ = value_;
    ctx.time_ = Time::unscaledTime();
    const LifeRef life = Life();
    event.Raise(ctx);
    return engine::IsAlive(life) && enabled_;
}

// Value, control and press stamps are stored before events go out, so a handler that reads the
// action sees this frame's state.
void InputAction::Update() {
    const Candidate c = Evaluate();
    const bool actuated = c.magnitude > 0;
    const bool nowPressed = c.magnitude >= InputControl::kPressPoint;
    const bool changed = !(c.value == value_);
    value_ = c.value;
    control_ = actuated ? c.control : nullptr;
    const std::uint64_t frame = Time::frameCount();
    if (nowPressed && !pressed_) pressedFrame_ = frame;
    if (!nowPressed && pressed_) releasedFrame_ = frame;
    pressed_ = nowPressed;

    using P = InputActionPhase;
    switch (type_) {
        case InputActionType::Value:
            // Started and Performed follow each other in the same update, unless a Started handler
            // disables or destroys the action.
            if (phase_ == P::Waiting && actuated) {
                if (Raise(P::Started, started)) Raise(P::Performed, performed);
            } else if ((phase_ == P::Started || phase_ == P::Performed) && !actuated) {
                // Back to Waiting only if the action survived its handlers: after a Disable the
                // phase is already Disabled and must stay so.
                if (Raise(P::Canceled, canceled)) phase_ = P::Waiting;
            } else if (phase_ == P::Performed && changed) {
                Raise(P::Performed, performed);
            }
            break;
        case InputActionType::Button:
            // Release is tested first, so letting go ends the press from either phase. A trigger
            // pulled lightly raises Started, past the press point Performed, eased back goes to
            // Started without an event, and let go raises Canceled.
            if ((phase_ == P::Started || phase_ == P::Performed) && !actuated) {
                if (Raise(P::Canceled, canceled)) phase_ = P::Waiting;
            } else if (phase_ == P::Waiting && actuated) {
                if (Raise(P::Started, started) && nowPressed) Raise(P::Performed, performed);
            } else if (phase_ == P::Started && nowPressed) {
                Raise(P::Performed, performed);
            } else if (phase_ == P::Performed && !nowPressed) {
                phase_ = P::Started;  // held below the press point: a new press performs again
            }
            break;
        case InputActionType::PassThrough:
            // Reports each change, the return to zero included, with neither Started nor Canceled.
            // The phase then stays Performed, so a later Disable does raise canceled.
            if (changed) Raise(P::Performed, performed);
            break;
    }
}

// Starts from a clean state: the stamps go to `kNever`, so a press from an earlier enabled spell
// cannot show up as new.
void InputAction::Enable() {
    if (enabled_) return;
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    pressedFrame_ = releasedFrame_ = performedFrame_ = kNever;
    value_ = {};
    control_ = nullptr;
    pressed_ = false;
    ignoredUntilChange_.clear();
    // Notes the controls already held, for ControlLive to ignore until they change. A button still
    // down from whatever enabled this action therefore does not trigger it at once.
    if (!initialStateCheck_) {
        auto snapshot = [this](const std::vector<InputControl*>& controls) {
            for (InputControl* c : controls)
                if (c->magnitude() > 0) ignoredUntilChange_.emplace_back(c, c->value());
        };
        for (const auto& r : resolved_) {
            snapshot(r->controls);
            for (const auto* parts : {&r->up, &r->down, &r->left, &r->right})
                for (const Resolved::Part& p : *parts) snapshot(p.controls);
        }
    }
    map_->Register();
}

void InputAction::Disable() {
    Deactivate(true);
}

// State is cleared before the canceled event, whose context carries the default value and no
// control. `enabled_` stays true while handlers run: a nested Disable finds the phase Canceled and
// raises nothing twice, and a nested Enable returns at once, so the action still ends disabled.
void InputAction::Deactivate(bool notify) {
    if (!enabled_) return;
    const bool wasActive = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    value_ = {};
    control_ = nullptr;
    pressed_ = false;
    ignoredUntilChange_.clear();
    if (notify && wasActive) {
        const LifeRef life = Life();
        CallbackContext ctx;
        ctx.action_ = this;
        ctx.phase_ = InputActionPhase::Canceled;
        ctx.time_ = Time::unscaledTime();
        phase_ = InputActionPhase::Canceled;
        canceled.Raise(ctx);
        if (!engine::IsAlive(life)) return;
    }
    enabled_ = false;
    phase_ = InputActionPhase::Disabled;
    // The map leaves the update list with its last enabled action.
    if (!map_->enabled()) map_->Unregister();
}

// ---- maps

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : asset_(&asset), name_(std::move(name)), id_(std::move(id)) {}

// Actions are switched off while the list is still whole. Their own destructors then return early
// from Deactivate and never ask this map to walk a list that is being destroyed.
InputActionMap::~InputActionMap() {
    MarkDead();
    Unregister();
    for (auto& a : actions_) a->Deactivate(false);
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (const auto& a : actions_)
        if (NamesEqual(a->name(), nameOrId) || IdEqual(a->id(), nameOrId)) return a.get();
    return nullptr;
}

bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

void InputActionMap::Enable() {
    for (auto& a : actions_) a->Enable();
}

// A canceled handler may destroy the map or change its actions, so life is checked before the size
// is read again at each step, and an index is used instead of an iterator.
void InputActionMap::Disable() {
    const LifeRef life = Life();
    for (std::size_t i = 0; engine::IsAlive(life) && i < actions_.size(); ++i) actions_[i]->Disable();
}

void InputActionMap::Register() {
    if (registered_) return;
    registered_ = true;
    EnabledMaps().push_back(this);
}

void InputActionMap::Unregister() {
    if (!registered_) return;
    registered_ = false;
    std::erase(EnabledMaps(), this);
}

// Guarded like Disable. `enabled()` is asked just before each update because a handler of an
// earlier action may have switched off a later one.
void InputActionMap::Update() {
    const LifeRef life = Life();
    for (std::size_t i = 0; engine::IsAlive(life) && i < actions_.size(); ++i)
        if (actions_[i]->enabled()) actions_[i]->Update();
}

// ---- assets

InputActionAsset::~InputActionAsset() {
    // Destroys the maps while the asset's other members still exist, whatever order they are
    // declared in.
    maps_.clear();
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < schemes_.size(); ++i)
        if (NamesEqual(schemes_[i].name, name)) return static_cast<int>(i);
    return -1;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId) const {
    for (const auto& m : maps_)
        if (NamesEqual(m->name(), nameOrId) || IdEqual(m->id(), nameOrId)) return m.get();
    return nullptr;
}

// "Gameplay/Jump" splits at the first slash and looks in that map alone. A name without a slash
// takes the first match in map order.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId) const {
    if (const auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
        InputActionMap* map = FindActionMap(nameOrId.substr(0, slash));
        return map ? map->FindAction(nameOrId.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps_)
        if (InputAction* a = m->FindAction(nameOrId)) return a;
    return nullptr;
}

// Compares the action's owning map, not the action lists. Null gives false; any other pointer must
// be to a live action, since it is read.
bool InputActionAsset::Contains(const InputAction* action) const {
    return action && std::any_of(maps_.begin(), maps_.end(),
                                 [&](const auto& m) { return action->actionMap() == m.get(); });
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->actions()) out.push_back(a.get());
    return out;
}

// Copies, so changing them leaves the maps as they were. All maps run together here, so a position
// in this list is not the index FindBinding returns.
std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> out;
    for (const auto& m : maps_) out.insert(out.end(), m->bindings().begin(), m->bindings().end());
    return out;
}

// Gives the first match's index within its own map's list, or -1. `action` is the owner, taken
// from the composite for a part; it may be null even with a valid index, when the owner names no
// action of that map.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    for (const auto& m : maps_) {
        const auto& list = m->bindings();
        const InputBinding* composite = nullptr;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].isComposite) composite = &list[i];
            if (!list[i].Matches(mask)) continue;
            const std::string& owner =
                list[i].isPartOfComposite && composite ? composite->action : list[i].action;
            action = m->FindAction(owner);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

bool InputActionAsset::enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled(); });
}

// Handlers can enable or disable maps during this walk, which adds to or erases from the very list
// being walked; a plain range loop would be left with invalid iterators.
void detail::UpdateEnabledActionMaps() {
    ForEachStillListed(EnabledMaps(), [](InputActionMap& m) { m.Update(); });
}

}  // namespace engine
