/*
 * Plays one state per layer for each animator and fires the clip events that the playing time
 * passes. Bind copies the controller into private layers and parameters on first use after an
 * assignment, and the public calls that need them go through it. Once a frame the hook calls
 * AdvanceAll, which walks the animators; each moves its layers on and calls the handlers
 * registered under an event's name. Handlers may switch states, swap the controller or disable the
 * animator during that walk, so the entry and bind counters tell the event loop when the data it
 * is reading no longer applies.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/time/Engine.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// A looping state fires the events of at most this many passes in one frame, the latest ones, so a
// very short clip cannot stall a long frame.
constexpr double kMaxPassesPerFrame = 64;

// Never destroyed: animators of scenes torn down at exit still unregister from it.
std::vector<Animator*>& Animators() {
    static auto* all = new std::vector<Animator*>;
    return *all;
}

// Registers the frame callback once for the whole program, when the first animator is constructed.
void EnsureHook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Engine::Register(FrameSlot::Animators, [] { Animator::AdvanceAll(Time::deltaTime()); });
}

// Turns negative, infinite and not-a-number values into 0, so they never reach a layer's time or a
// division by length.
float Sanitized(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

std::string Quoted(std::string_view name, std::int32_t id) {
    if (name.empty()) return "with hash " + std::to_string(id);
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted.append(1, '"').append(name).append(1, '"');
    return quoted;
}

const char* TypeName(AnimatorControllerParameterType type) {
    return type == AnimatorControllerParameterType::Bool ? "bool" : "float";
}

}  // namespace

Animator::Animator() {
    EnsureHook();
    Animators().push_back(this);
}

// The copy goes on from the same state, time and parameter values: its bound controller matches
// the assigned one, so Bind does not rebuild. Warnings already given by the source are not
// repeated by the copy.
Animator::Animator(const Animator& other)
    : Component(other),
      runtimeAnimatorController(other.runtimeAnimatorController),
      speed(other.speed),
      bound_(other.bound_),
      layers_(other.layers_),
      params_(other.params_),
      warned_(other.warned_) {
    // The frame hook already exists, since the first animator in a chain of copies came from the
    // default constructor.
    Animators().push_back(this);
}

Animator::~Animator() {
    std::erase(Animators(), this);
}

void Animator::Bind() const {
    // Compares pointers, so edits inside a bound controller go unnoticed. Holding the old
    // controller in bound_ also keeps its address from being reused by a new one. A rebuild puts
    // states and parameters back to their defaults.
    if (bound_ == runtimeAnimatorController) return;
    bound_ = runtimeAnimatorController;
    // Tells an event loop further up the stack that the layers it refers to are being replaced.
    ++binds_;
    layers_.clear();
    params_.clear();
    if (!bound_) return;
    const AnimatorController& c = *bound_;

    auto makeState = [&c](const std::string& name, const std::string& clipName) {
        StateData s;
        s.name = name;
        s.hash = StringToHash(name);
        // The first clip of the name wins. Without a match the state keeps length 0, no loop and
        // no events; an empty clip name never matches, even if a clip has no name.
        auto clip =
            std::find_if(c.animationClips.begin(), c.animationClips.end(),
                         [&](const AnimationClip& k) { return !clipName.empty() && k.name == clipName; });
        if (clip == c.animationClips.end()) return s;
        s.length = Sanitized(clip->length);
        s.loop = clip->loop;
        s.events = clip->events;
        for (AnimationEvent& e : s.events)
            e.normalizedTime =
                std::isfinite(e.normalizedTime) ? std::clamp(e.normalizedTime, 0.0f, 1.0f) : 0.0f;
        // AdvanceLayer stops at the first event beyond the new time, which needs ascending order.
        // The stable sort keeps events of equal time in the order the clip lists them.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) {
                             return a.normalizedTime < b.normalizedTime;
                         });
        return s;
    };

    if (c.layers.empty()) {
        LayerData layer;
        for (const AnimationClip& clip : c.animationClips) {
            const bool known = std::any_of(layer.states.begin(), layer.states.end(),
                                           [&](const StateData& s) { return s.name == clip.name; });
            if (!known) layer.states.push_back(makeState(clip.name, clip.name));
        }
        layer.current = layer.states.empty() ? -1 : 0;
        layers_.push_back(std::move(layer));
    }
    for (const AnimatorControllerLayer& l : c.layers) {
        LayerData layer;
        for (const AnimatorState& s : l.states) layer.states.push_back(makeState(s.name, s.clip));
        auto start = std::find_if(layer.states.begin(), layer.states.end(),
                                  [&](const StateData& s) { return s.name == l.defaultState; });
        // A default name that matches no state falls back to the first one; a layer without states
        // gets -1 and is passed over when advancing.
        if (start == layer.states.end()) start = layer.states.begin();
        layer.current = layer.states.empty() ? -1 : static_cast<int>(start - layer.states.begin());
        layers_.push_back(std::move(layer));
    }
    for (const AnimatorControllerParameter& p : c.parameters) {
        // Both types share one float slot, with a bool kept as 1 or 0.
        const bool isBool = p.type == AnimatorControllerParameterType::Bool;
        params_.push_back(
            {StringToHash(p.name), p.type, isBool ? (p.defaultBool ? 1.0f : 0.0f) : p.defaultFloat});
    }
}

void Animator::WarnOnce(const std::string& text) const {
    // The hash of the full text is the key, so the same problem with another name is reported
    // separately. Rebinding does not clear the list.
    const std::int32_t key = StringToHash(text);
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning("Animator on \"" + gameObject().name() + "\": " + text);
}

Animator::ParamData* Animator::FindParam(std::int32_t id, AnimatorControllerParameterType type,
                                         std::string_view name) const {
    Bind();
    for (ParamData& p : params_)
        if (p.hash == id) {
            if (p.type == type) return &p;
            // The first parameter with this hash decides; one of the wrong type is reported just
            // like a missing one.
            break;
        }
    WarnOnce(std::string("no ") + TypeName(type) + " parameter " + Quoted(name, id));
    return nullptr;
}

void Animator::SetBool(std::int32_t id, bool value, std::string_view name) {
    if (ParamData* p = FindParam(id, AnimatorControllerParameterType::Bool, name))
        p->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::int32_t id, std::string_view name) const {
    const ParamData* p = FindParam(id, AnimatorControllerParameterType::Bool, name);
    return p && p->value != 0;
}

void Animator::SetFloat(std::int32_t id, float value, std::string_view name) {
    if (ParamData* p = FindParam(id, AnimatorControllerParameterType::Float, name)) p->value = value;
}

float Animator::GetFloat(std::int32_t id, std::string_view name) const {
    const ParamData* p = FindParam(id, AnimatorControllerParameterType::Float, name);
    return p ? p->value : 0.0f;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Enter(stateName, layer, normalizedTime, 0);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    Enter(stateName, layer, normalizedTimeOffset, Sanitized(normalizedTransitionDuration));
}

// Common path of Play and CrossFade. It changes a layer only once the state is found, so a failed
// request leaves playback as it was.
void Animator::Enter(std::string_view stateName, int layer, float normalizedTime, float crossFade) {
    Bind();
    if (!bound_) {
        WarnOnce("no controller to play \"" + std::string(stateName) + "\"");
        return;
    }
    if (layer < -1 || layer >= layerCount()) {
        WarnOnce("no layer " + std::to_string(layer) + " to play \"" + std::string(stateName) + "\"");
        return;
    }
    const std::int32_t hash = StringToHash(stateName);
    // Layer -1 searches the layers in order and stops at the first that has the state; layer 1
    // gives the range from 1 up to, but not including, 2.
    const std::size_t first = layer < 0 ? 0 : static_cast<std::size_t>(layer);
    const std::size_t last = layer < 0 ? layers_.size() : first + 1;
    for (std::size_t i = first; i < last; ++i) {
        LayerData& l = layers_[i];
        for (std::size_t s = 0; s < l.states.size(); ++s) {
            // The hash rejects most states cheaply; the name comparison settles two names that
            // share a hash.
            if (l.states[s].hash != hash || l.states[s].name != stateName) continue;
            l.current = static_cast<int>(s);
            // Times above 1 are kept: 2.25 enters a looping state a quarter into its third pass.
            l.time = Sanitized(normalizedTime);
            l.fresh = true;
            l.crossFade = crossFade;
            // Counted even when the state was already current, so a handler that restarts its own
            // state is noticed too.
            ++l.entries;
            return;
        }
    }
    WarnOnce("no state \"" + std::string(stateName) + "\"" +
             (layer < 0 ? std::string() : " in layer " + std::to_string(layer)));
}

float Animator::LastCrossFadeDuration(int layerIndex) const {
    Bind();
    // Unlike GetCurrentAnimatorStateInfo, a layer out of range gives 0 here without a warning.
    if (layerIndex < 0 || layerIndex >= layerCount()) return 0;
    return layers_[static_cast<std::size_t>(layerIndex)].crossFade;
}

int Animator::layerCount() const {
    Bind();
    return static_cast<int>(layers_.size());
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    Bind();
    if (layerIndex < 0 || layerIndex >= layerCount()) {
        WarnOnce("no layer " + std::to_string(layerIndex));
        return {};
    }
    const LayerData& l = layers_[static_cast<std::size_t>(layerIndex)];
    if (l.current < 0) return {};
    const StateData& s = l.states[static_cast<std::size_t>(l.current)];
    return {s.name, s.hash, s.length, static_cast<float>(l.time), s.loop};
}

// Creates the entry on first request, also when called to remove a handler. Entries are held by
// pointer, so the returned reference survives growth of the list.
Event<>& Animator::HandlersOf(std::string_view functionName) {
    for (auto& h : handlers_)
        if (h->name == functionName) return h->event;
    handlers_.push_back(std::make_unique<Handlers>(Handlers{std::string(functionName), {}}));
    return handlers_.back()->event;
}

void Animator::Fire(const std::string& functionName) {
    for (auto& h : handlers_)
        if (h->name == functionName && h->event.HasListeners()) {
            // The entry stays where it is while its handlers run, whatever they add.
            h->event.Raise();
            // Returning straight after Raise matters: a handler that registers a new name may grow
            // the list and invalidate this loop's iterators.
            return;
        }
    WarnOnce("no handler for the clip event \"" + functionName + "\"");
}

void Animator::AdvanceAll(float scaledDelta) {
    // A snapshot: an event handler may make animators (they start with the next frame). None is freed
    // before the frame's end, so every pointer stays valid through the walk.
    static std::vector<Animator*> walk;
    walk = Animators();
    for (Animator* a : walk) a->Advance(scaledDelta);
}

void Animator::Advance(float scaledDelta) {
    if (!isActiveAndEnabled() || !scene().IsLive()) return;
    // Written as negated comparisons so that a not-a-number speed or delta also holds the
    // animator.
    if (!(speed > 0) || !(scaledDelta > 0)) return;
    Bind();
    const double step = static_cast<double>(scaledDelta) * static_cast<double>(speed);
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (!AdvanceLayer(i, step)) return;
}

// Moves the layer by step seconds and fires the events after the old time up to and including the
// new one. The first advance after entry includes the old time as well, so an event at the start
// fires once.
bool Animator::AdvanceLayer(std::size_t index, double step) {
    LayerData& l = layers_[index];
    if (l.current < 0) return true;
    const StateData& s = l.states[static_cast<std::size_t>(l.current)];
    const double from = l.time;
    const bool inclusive = l.fresh;
    l.fresh = false;
    double to = from;
    // The time is a share of the clip: a step of 0.5 seconds in a clip of 2 seconds adds 0.25.
    if (s.length > 0)
        to = from + step / s.length;
    else if (!s.loop)
        to = std::max(from, 1.0);  // a clip of no length ends at once
    // Stored before the events fire, so handlers read the new time, and a Play made by a handler
    // is not overwritten afterwards.
    l.time = to;
    if (s.events.empty() || (to == from && !inclusive)) return true;

    double pass = 0, lastPass = 0;
    // Going from 0.9 to 2.3 visits passes 0 to 2: an event at 0.5 is skipped at 0.5, fires at 1.5
    // and is not yet due at 2.5. Going from 0 to 200 starts at pass 137, which leaves the last 64.
    // A state that does not loop has only pass 0.
    if (s.loop) {
        lastPass = std::floor(to);
        pass = std::max(std::floor(from), lastPass - kMaxPassesPerFrame + 1);
    }
    const std::uint64_t entries = l.entries;
    const std::uint64_t binds = binds_;
    for (; pass <= lastPass; ++pass) {
        for (const AnimationEvent& e : s.events) {
            const double at = pass + static_cast<double>(e.normalizedTime);
            if (at > to) break;
            if (at < from || (at == from && !inclusive)) continue;
            Fire(e.functionName);
            // A handler may have switched this layer, swapped the controller, or ended the animator.
            if (!isActiveAndEnabled() || binds_ != binds) return false;
            // The remaining events belong to the state that was left, so they are dropped.
            // Returning true still lets the other layers advance; the state just entered starts
            // moving at the next advance.
            if (layers_[index].entries != entries) return true;
        }
    }
    return true;
}

}  // namespace engine
