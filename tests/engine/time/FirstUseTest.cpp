// Runs alone in its own test program, so every facility used here is used for the first time here,
// in the reverse of the frame's order; the frame must still run them in its own order.

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevice.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

// Notes what happens, and that the audio slot has stopped a short clip since the last note.
struct Notes {
    Recorder* rec = nullptr;
    const AudioSource* source = nullptr;
    bool audioSeen = false;

    // Looks at the source before writing its own entry, so audio lands between the last note made
    // while the clip played and the first one after it stopped. The flag lets this happen once. A
    // null source counts as not watched yet.
    void Add(const char* what) {
        if (!audioSeen && source && !source->isPlaying()) {
            audioSeen = true;
            rec->Add("audio");
        }
        rec->Add(what);
    }
};

class Witness : public Component {
public:
    static constexpr bool kUpdates = true;
    static constexpr bool kLateUpdates = true;
    // Used without a null check, so it must be set before the first frame runs Start.
    Notes* notes = nullptr;

protected:
    void Start() override { notes->Add("start"); }
    void Update() override { notes->Add("update"); }
    void LateUpdate() override { notes->Add("late update"); }
};

class Doomed : public Component {
public:
    Notes* notes = nullptr;

protected:
    void OnDestroy() override { notes->Add("destroy"); }
};

// Runs up to its first wait when it is started, without a note; both notes then fall in the one
// frame that the test runs.
Routine Resumed(Notes* notes) {
    co_await NextFrame{};
    notes->Add("routine");
    co_await WaitForEndOfFrame{};
    notes->Add("end of frame");
}

// One button action, Fire, bound to the F key that the test presses.
constexpr const char* kActions = R"j({
  "name": "Order",
  "maps": [{"name": "Play", "id": "m1",
    "actions": [{"name": "Fire", "type": "Button", "id": "a1", "expectedControlType": "Button"}],
    "bindings": [{"id": "b1", "path": "<Keyboard>/f", "action": "Fire"}]}],
  "controlSchemes": []
})j";

class FirstUseTest : public EngineTest {};

TEST_F(FirstUseTest, TheFrameRunsItsSlotsInOrderWhateverWasUsedFirst) {
    Scene& s = LoadScene();
    Notes notes{&rec};
    SceneObject& host = s.CreateObject("host");

    Doomed& doomed = s.CreateObject("doomed").AddComponent<Doomed>();
    doomed.notes = &notes;
    // Half a frame of delay is over within the single frame that is run, so the destruction falls
    // due in it. The same goes for the clip below.
    s.Destroy(doomed.gameObject(), kFrame / 2);

    auto& source = host.AddComponent<AudioSource>();
    source.clip = std::make_shared<AudioClip>("blip", kFrame / 2);
    source.Play();
    // Handed over only after Play; a source not yet playing would be taken for a clip that has
    // stopped.
    notes.source = &source;

    Assets::Register("order/text", std::make_shared<TextAsset>("text", "x"));
    Assets::LoadAsync<TextAsset>(host, "order/text",
                                 [&](const std::shared_ptr<TextAsset>&) { notes.Add("asset"); });

    // Even with a delay of 0 the call waits for the frame, where it comes after the routine.
    auto call = Tweens::DelayedCall(host, 0, [&] { notes.Add("tween"); });

    auto& witness = host.AddComponent<Witness>();
    witness.notes = &notes;
    StartRoutine(witness, Resumed(&notes));

    auto actions = InputActionAsset::FromJson(kActions);
    InputAction* fire = actions->FindAction("Fire");
    ASSERT_NE(fire, nullptr);
    fire->performed.Add(witness, [&](const InputAction::CallbackContext&) { notes.Add("input"); });
    actions->Enable();
    Keyboard::current()->key(Key::F).Press();

    Frame();
    // Nearly the reverse of the setup above: the destroy was set up first and comes last, the
    // input was set up last and comes first.
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"input", "start", "update", "routine", "tween", "asset",
                                                      "audio", "late update", "end of frame", "destroy"}));
}

}  // namespace
