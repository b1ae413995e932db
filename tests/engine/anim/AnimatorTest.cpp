/*
 * Checks the Animator, mostly against a controller with three clips and two layers: parameters,
 * state changes, state time, clip events and copying. SetUp puts a new scene, object and
 * controller in place; a test then switches states, runs frames of 1/64 s (Frame(1) is a single
 * frame of one second) and compares state info, recorded event names or logged warnings. The
 * second layer starts in a state that plays the Attack clip, so its events arrive too unless a
 * test first moves that layer to Still.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/time/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

using Type = AnimatorControllerParameterType;

// Receives clip events by method.
class Receiver : public Component {
public:
    int hits = 0;
    void OnHit() { ++hits; }
};

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override {
        LoadScene();
        object = &scene().CreateObject("Model");
        anim = &object->AddComponent<Animator>();
        anim->runtimeAnimatorController = Controller();
    }

    // Idle loops over 1 s; Attack plays once over 0.5 s with "Swing" at its start and "Hit" halfway;
    // Run loops over 0.25 s with "Step" halfway. A second layer has its own Blink state.
    static std::shared_ptr<AnimatorController> Controller() {
        auto c = std::make_shared<AnimatorController>();
        // Attack lists Hit (0.5) ahead of Swing (0), yet the tests need Swing to fire first, so
        // the listed order must not decide the firing order. Event times are fractions of the
        // clip: 0.5 of Run's 0.25 s is 0.125 s.
        c->animationClips = {{"Idle", 1, true},
                             {"Attack", 0.5f, false, {{0.5f, "Hit"}, {0, "Swing"}}},
                             {"Run", 0.25f, true, {{0.5f, "Step"}}}};
        // A state's second name is its clip: Blink plays Attack, while Still has no clip and reads
        // as length 0. The trailing "Blink" makes the second state the default of Face; Base Layer
        // names no default and starts in its first state, Idle.
        c->layers = {{"Base Layer", {{"Idle", "Idle"}, {"Attack", "Attack"}, {"Run", "Run"}}},
                     {"Face", {{"Still"}, {"Blink", "Attack"}}, "Blink"}};
        // The spelling "Runing" has to stay the same here, in the calls by name and in the
        // compile-time hash check.
        c->parameters = {
            {"Runing", Type::Bool}, {"Speed", Type::Float, 1.5f}, {"Armed", Type::Bool, 0, true}};
        return c;
    }

    // Records each named clip event, owned by `owner` (the model's object by default).
    void Record(const std::string& name, const Trackable* owner = nullptr) {
        anim->AddEventHandler(name, owner ? *owner : *object, [this, name] { rec.Add(name); });
    }

    AnimatorStateInfo Info(int layer = 0) const { return anim->GetCurrentAnimatorStateInfo(layer); }

    SceneObject* object = nullptr;
    Animator* anim = nullptr;
};

TEST(AnimatorHashTest, IsFnv1aOfTheUtf8Bytes) {
    // The hash is signed, so it is compared through an unsigned cast. The last name has multi-byte
    // characters, which shows that the hash runs over bytes and not over characters.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}, {"警告感叹号", 0xc9150ec7u}};
    for (auto [name, hash] : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash(name)), hash) << name;
    static_assert(Animator::StringToHash("Runing") == static_cast<std::int32_t>(0x50903856u));
}

TEST_F(AnimatorTest, ParametersByNameAndByHashAreTheSame) {
    EXPECT_EQ(anim->GetFloat("Speed"), 1.5f) << "declared default";
    EXPECT_TRUE(anim->GetBool(Animator::StringToHash("Armed")));
    anim->SetBool("Runing", true);
    EXPECT_TRUE(anim->GetBool(Animator::StringToHash("Runing")));
    anim->SetBool(Animator::StringToHash("Runing"), false);
    EXPECT_FALSE(anim->GetBool("Runing"));
    anim->SetFloat(Animator::StringToHash("Speed"), -2);
    EXPECT_EQ(anim->GetFloat("Speed"), -2);

    // Unknown names and the wrong type change nothing and are reported once each.
    for (int i = 0; i < 3; ++i) {
        // Three rounds of three bad calls must leave three warnings, not nine: one for the unknown
        // name, one for a bool written as a float, one for the unknown hash.
        anim->SetBool("Jumping", true);
        anim->SetFloat("Runing", 1);
        anim->SetBool(12345, true);
    }
    EXPECT_FALSE(anim->GetBool("Jumping"));
    EXPECT_FALSE(anim->GetBool("Runing"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no bool parameter \"Jumping\""), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no float parameter \"Runing\""), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no bool parameter with hash 12345"), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Model\"")) << "the warning names the object";

    anim->runtimeAnimatorController = Controller();
    EXPECT_EQ(anim->GetFloat("Speed"), 1.5f) << "a new controller starts from its defaults";
    anim->runtimeAnimatorController = nullptr;
    anim->SetBool("Runing", true);
    EXPECT_FALSE(anim->GetBool("Runing"));
}

TEST_F(AnimatorTest, PlayAndCrossFadeSwitchAtOnce) {
    EXPECT_TRUE(Info(0).IsName("Idle")) << "first state by default";
    EXPECT_TRUE(Info(1).IsName("Blink")) << "the layer's named default";
    EXPECT_EQ(anim->layerCount(), 2);

    anim->Play("Attack");
    EXPECT_TRUE(Info(0).IsName("Attack")) << "any layer: the first that has the state";
    EXPECT_EQ(Info(0).length, 0.5f);
    EXPECT_EQ(Info(0).shortNameHash, Animator::StringToHash("Attack"));
    EXPECT_FALSE(Info(0).loop);
    // Layer -1 searches the layers in order; Base Layer has no Still, so Face takes it and layer 0
    // stays in Attack.
    anim->Play("Still", -1, 0.25f);
    EXPECT_TRUE(Info(1).IsName("Still"));
    EXPECT_EQ(Info(1).length, 0) << "a state without a clip";
    EXPECT_EQ(Info(1).normalizedTime, 0.25f);

    anim->CrossFade("Run", 0.4f, 0, 0.5f);
    EXPECT_TRUE(Info(0).IsName("Run"));
    EXPECT_EQ(Info(0).normalizedTime, 0.5f);
    EXPECT_EQ(anim->LastCrossFadeDuration(0), 0.4f);
    // A NaN start time is taken as 0, and the 0.4 s left by the cross-fade is cleared.
    anim->Play("Idle", 0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(anim->LastCrossFadeDuration(0), 0) << "a plain play is a cut";
    EXPECT_EQ(Info(0).normalizedTime, 0);

    // Unknown states and layers leave the layers as they are.
    anim->Play("Run", 1);
    anim->Play("Dance");
    anim->CrossFade("Run", 0.1f, 5);
    EXPECT_TRUE(Info(0).IsName("Idle"));
    EXPECT_TRUE(Info(1).IsName("Still"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no state \"Run\" in layer 1"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no state \"Dance\""), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no layer 5"), 1u);
    EXPECT_TRUE(Info(7).name.empty()) << "a missing layer reads as no state";
    EXPECT_EQ(Info(7).length, 0);
}

TEST_F(AnimatorTest, AControllerOfClipsOnlyHasOneLayerOfThem) {
    // With no layers given, the Animator makes one whose states are named after the clips and
    // starts in the first. Of the two clips named Show the first wins: length 2, not 4.
    auto clips = std::make_shared<AnimatorController>();
    clips->animationClips = {{"Show", 2}, {"Hide", 1}, {"Show", 4}};
    anim->runtimeAnimatorController = clips;
    EXPECT_EQ(anim->layerCount(), 1);
    EXPECT_TRUE(Info().IsName("Show"));
    EXPECT_EQ(Info().length, 2) << "the first clip of a name";
    anim->Play("Hide", 0);
    EXPECT_TRUE(Info().IsName("Hide"));
}

// Normalized time grows by frame time x time scale x speed / clip length and is neither wrapped
// nor clamped. For the 0.5 s clip, 0.25 s gives 0.5; at speed 2 another 1.0 gives 1.5; at scale
// 0.5 and speed 1 another 0.25 gives 1.75. These are exact binary fractions, hence the plain
// EXPECT_EQ.
TEST_F(AnimatorTest, StatesAdvanceOnScaledTimeTimesSpeed) {
    anim->Play("Attack");
    Frames(16);  // 0.25 s of a 0.5 s clip
    EXPECT_EQ(Info().normalizedTime, 0.5f);
    anim->speed = 2;
    Frames(16);
    EXPECT_EQ(Info().normalizedTime, 1.5f) << "counts on past the end";
    Time::SetTimeScale(0);
    Frames(4);
    Time::SetTimeScale(0.5f);
    anim->speed = 1;
    Frames(16);  // 0.125 s of scaled time
    EXPECT_EQ(Info().normalizedTime, 1.75f);

    // Held: no speed, a disabled animator, an inactive object.
    for (float held : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // Zero, negative and NaN speeds hold the state where it is; a negative one does not play
        // it backwards.
        anim->speed = held;
        Frames(4);
    }
    anim->speed = 1;
    anim->SetEnabled(false);
    Frames(4);
    anim->SetEnabled(true);
    object->SetActive(false);
    Frames(4);
    object->SetActive(true);
    EXPECT_EQ(Info().normalizedTime, 1.75f);
    EXPECT_EQ(Info(1).normalizedTime, 1.75f) << "every layer advances";

    Time::SetTimeScale(1);
    anim->Play("Idle");
    Frames(80);  // 1.25 s of a looping 1 s clip
    EXPECT_EQ(Info().normalizedTime, 1.25f) << "whole part: passes made";
}

TEST_F(AnimatorTest, ClipEventsFireWhenTheirTimeIsReached) {
    Record("Swing");
    Record("Hit");
    anim->Play("Attack");
    Frame();
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"Swing", "Swing"})) << "both layers play the clip";
    rec.Clear();
    // Still has no clip, so from here on only layer 0 fires events. One frame has passed; 14 more
    // reach 15/64 s, one frame short of Hit at 16/64 s.
    anim->Play("Still", 1);
    Frames(14);
    EXPECT_TRUE(rec.Events().empty());
    Frame();  // exactly halfway
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"Hit"});
    Frames(64);
    EXPECT_EQ(rec.Events().size(), 1u) << "a clip that does not loop fires once";

    rec.Clear();
    anim->Play("Attack", 0, 0.5f);
    Frame();
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"Hit"}) << "an event at the start time fires";
    rec.Clear();
    anim->Play("Attack", 0, 0.25f);
    // From 0.25 this frame takes the state to 2.25, far beyond the end, yet Hit fires once and
    // Swing, already behind the start, not at all.
    Frame(1);  // one long frame runs through the rest of the clip
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"Hit"});
}

TEST_F(AnimatorTest, LoopingStatesFireOnEveryPass) {
    Record("Step");
    anim->Play("Run");
    Frames(32);  // 0.5 s: two passes of 0.25 s
    EXPECT_EQ(rec.Events().size(), 2u);
    // One second covers 1 / 0.25 = 4 passes, and passes within one frame must not be merged: 2 + 4
    // = 6.
    Frame(1);  // four passes in one frame
    EXPECT_EQ(rec.Events().size(), 6u);
}

TEST_F(AnimatorTest, HandlersBelongToTheirOwnersAndMayEndTheState) {
    Receiver& receiver = scene().CreateObject("Receiver").AddComponent<Receiver>();
    anim->AddEventHandler("Hit", &receiver, &Receiver::OnHit);
    Record("Swing");
    anim->Play("Attack", 0);
    anim->Play("Still", 1);
    Frames(16);
    EXPECT_EQ(receiver.hits, 1);

    // The owner's death drops its handler; an event without handlers is reported once.
    scene().Destroy(receiver.gameObject());
    anim->Play("Attack", 0);
    Frames(64);
    anim->Play("Attack", 0);
    Frames(64);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no handler for the clip event \"Hit\""), 1u);

    // A handler that switches the state ends the old state's events; one that ends the animator ends
    // its frame.
    anim->AddEventHandler("Swing", *object, [this] { anim->Play("Idle"); });
    // The one-second frame below spans both events. Swing now has two handlers, the recorder and
    // the one that plays Idle; Hit must not reach this one, because its state has been left by
    // then.
    anim->AddEventHandler("Hit", *object, [this] { rec.Add("Hit"); });
    rec.Clear();
    anim->Play("Attack", 0);
    Frame(1);
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"Swing"});
    EXPECT_TRUE(Info().IsName("Idle"));

    SceneObject& doomed = scene().CreateObject("Doomed");
    Animator& other = doomed.AddComponent<Animator>();
    other.runtimeAnimatorController = Controller();
    other.AddEventHandler("Swing", doomed, [&] {
        rec.Add("doomed Swing");
        // Destroys the object from inside its own event. Neither the rest of Attack nor layer 1
        // may run after that: Blink plays the same clip and would add a second "doomed Swing".
        scene().Destroy(doomed);
    });
    other.AddEventHandler("Hit", doomed, [this] { rec.Add("doomed Hit"); });
    other.Play("Attack");
    rec.Clear();
    Frame(1);
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"doomed Swing"});
}

TEST_F(AnimatorTest, ACopyKeepsTheStateButNotTheHandlers) {
    Record("Step");
    anim->Play("Run", 0, 0.25f);
    anim->SetBool("Runing", true);
    anim->speed = 0.5f;
    SceneObject& copy = scene().Instantiate(*object);
    Animator& twin = *copy.GetComponent<Animator>();
    EXPECT_TRUE(twin.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_EQ(twin.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_TRUE(twin.GetBool("Runing"));
    EXPECT_EQ(twin.speed, 0.5f);

    // With the original held, a recorded Step would have to come from a handler carried over to
    // the copy. At speed 0.5, 16 frames are 0.125 s of the 0.25 s clip, so the copy goes from 0.25
    // to 0.75, past Step at 0.5.
    anim->SetEnabled(false);
    Frames(16);  // the copy passes its Step once
    EXPECT_TRUE(rec.Events().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no handler for the clip event \"Step\""));
}

}  // namespace
