#pragma once
// The animator: a controller (data shared by animators) of layers whose states play clips, with bool
// and float parameters, and the component that plays one state per layer. Normalised time is the
// played share of the state's clip: 0 its start, 1 its end; it counts on past 1 (its whole part is the
// number of passes). Animators advance once a frame, after the per-frame callbacks and routines, by
// the scaled frame time × `speed`. Clip events call the handlers registered under their names.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/signal/Event.h"

namespace engine {

// A named moment of a clip: when the state's normalised time passes `normalizedTime` (0..1), the
// animator calls the handlers registered under `functionName`.
struct AnimationEvent {
    float normalizedTime = 0;
    std::string functionName{};
};

struct AnimationClip {
    std::string name;
    float length = 0;   // seconds
    bool loop = false;  // a looping clip starts over at its end and fires its events on every pass
    std::vector<AnimationEvent> events{};
};

struct AnimatorState {
    std::string name;
    std::string clip{};  // the name of a clip of the controller; none (or unknown): length 0
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states{};
    std::string defaultState{};  // entered first; empty: the first state
};

enum class AnimatorControllerParameterType { Float, Bool };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    bool defaultBool = false;
};

// Controller data. Without layers it has one layer ("Base Layer") whose states are its clips, each
// named after its clip (the first of two clips of one name). An animator reads its controller when
// it is first used after the controller was assigned, so change a controller before that.
struct AnimatorController {
    std::string name;
    std::vector<AnimationClip> animationClips{};
    std::vector<AnimatorControllerLayer> layers{};
    std::vector<AnimatorControllerParameter> parameters{};
};

// What a layer plays now. A layer that does not exist reads as an empty state.
struct AnimatorStateInfo {
    std::string name;
    std::int32_t shortNameHash = 0;  // Animator::StringToHash(name)
    float length = 0;                // seconds of the state's clip
    float normalizedTime = 0;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator final : public Component {
public:
    Animator();
    Animator(const Animator& other);  // the copy has no event handlers: its own components add theirs
    ~Animator() override;

    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    // Multiplies the scaled frame time by which the states advance; 0 or below holds them.
    float speed = 1;

    // The one hash of names in the engine: 32-bit FNV-1a of the UTF-8 bytes, read as a signed value.
    static constexpr std::int32_t StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<std::int32_t>(h);
    }

    // Parameters by name or by hash. An unknown parameter, or one of the other type, is reported
    // once per animator and name; setting it changes nothing and reading it gives false or 0.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(std::int32_t id, bool value) { SetBool(id, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
    bool GetBool(std::int32_t id) const { return GetBool(id, {}); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(std::int32_t id, float value) { SetFloat(id, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
    float GetFloat(std::int32_t id) const { return GetFloat(id, {}); }

    // Switches `layer` (-1: the first layer that has the state) to `stateName` at once, from
    // `normalizedTime` (below 0 or not a number: 0). An unknown state is reported and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    // As Play, from `normalizedTimeOffset`; the switch is immediate and the transition's duration
    // (a share of the state that was current) is only recorded.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    // The normalised duration of the cross-fade that entered the layer's current state; 0 after Play.
    float LastCrossFadeDuration(int layerIndex) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    int layerCount() const;

    // Handlers of clip events, by event name, dropped once their owner dies.
    template <class T>
    void AddEventHandler(std::string_view functionName, T* owner, void (T::*method)()) {
        HandlersOf(functionName).Add(owner, method);
    }
    template <class T>
    void RemoveEventHandler(std::string_view functionName, T* owner, void (T::*method)()) {
        HandlersOf(functionName).Remove(owner, method);
    }
    ListenerId AddEventHandler(std::string_view functionName, const Trackable& owner,
                               std::function<void()> fn) {
        return HandlersOf(functionName).Add(owner, std::move(fn));
    }
    void RemoveEventHandler(std::string_view functionName, ListenerId id) {
        HandlersOf(functionName).Remove(id);
    }

    // Advances every playing animator by `scaledDelta` seconds (FrameSlot::Animators runs this).
    static void AdvanceAll(float scaledDelta);

private:
    struct StateData {
        std::string name;
        std::int32_t hash = 0;
        float length = 0;
        bool loop = false;
        std::vector<AnimationEvent> events;  // by time
    };
    struct LayerData {
        std::vector<StateData> states;
        int current = -1;
        double time = 0;    // normalised
        bool fresh = true;  // not advanced since entered: events at the start time still fire
        float crossFade = 0;
        std::uint64_t entries = 0;  // counts every entry, so an event handler's switch is seen
    };
    struct ParamData {
        std::int32_t hash;
        AnimatorControllerParameterType type;
        float value;
    };
    struct Handlers {
        std::string name;
        Event<> event;
    };

    void SetBool(std::int32_t id, bool value, std::string_view name);
    bool GetBool(std::int32_t id, std::string_view name) const;
    void SetFloat(std::int32_t id, float value, std::string_view name);
    float GetFloat(std::int32_t id, std::string_view name) const;
    ParamData* FindParam(std::int32_t id, AnimatorControllerParameterType type, std::string_view name) const;
    void Enter(std::string_view stateName, int layer, float normalizedTime, float crossFade);
    void Bind() const;
    void Advance(float scaledDelta);
    // False when the animator must stop advancing this frame.
    bool AdvanceLayer(std::size_t index, double step);
    void Fire(const std::string& functionName);
    Event<>& HandlersOf(std::string_view functionName);
    void WarnOnce(const std::string& text) const;

    // Read from the controller when first used after it was assigned.
    mutable std::shared_ptr<AnimatorController> bound_;
    mutable std::uint64_t binds_ = 0;
    mutable std::vector<LayerData> layers_;
    mutable std::vector<ParamData> params_;
    mutable std::vector<std::int32_t> warned_;         // hashes of the warnings given
    std::vector<std::unique_ptr<Handlers>> handlers_;  // stay in place while their handlers run
};

}  // namespace engine
