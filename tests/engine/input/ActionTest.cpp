/*
 * Drives an input asset with simulated devices and checks the phases, values and events of its
 * actions. SetUp builds the asset from the JSON text below, finds its four actions and has every
 * started, performed and canceled event written to rec as a line of text. The actions begin
 * disabled, so a test enables what it needs, changes controls and then steps Frame; a change to a
 * control shows in the actions once a frame has run. Tests that compare rec.Events() rely on the
 * exact order and number of events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/input/InputAction.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;

namespace {

// A small asset: one map with an action of each type and a composite.
constexpr const char* kAsset = R"j({
  "name": "Test",
  "maps": [{
    "name": "Play", "id": "{11111111-0000-0000-0000-000000000001}",
    "actions": [
      {"name": "Move", "type": "Value", "id": "a1", "expectedControlType": "Vector2", "initialStateCheck": true},
      {"name": "Fire", "type": "Button", "id": "a2", "expectedControlType": "Button", "processors": "Invert"},
      {"name": "Look", "type": "PassThrough", "id": "a3", "expectedControlType": "Vector2"},
      {"name": "Hold", "type": "Value", "id": "a4", "expectedControlType": "Button"}
    ],
    "bindings": [
      {"id": "b1", "path": "<Gamepad>/leftStick", "groups": "Pad", "processors": "StickDeadzone(min=0.2,max=0.9)", "action": "Move"},
      {"id": "b2", "name": "WASD", "path": "2DVector", "action": "Move", "isComposite": true},
      {"id": "b3", "name": "up", "path": "<Keyboard>/w", "groups": "Keys", "action": "Move", "isPartOfComposite": true},
      {"id": "b4", "name": "down", "path": "<Keyboard>/s", "groups": "Keys", "action": "Move", "isPartOfComposite": true},
      {"id": "b5", "name": "left", "path": "<Keyboard>/a", "groups": "Keys", "action": "Move", "isPartOfComposite": true},
      {"id": "b6", "name": "right", "path": "<Keyboard>/d", "groups": "Keys", "action": "Move", "isPartOfComposite": true},
      {"id": "b7", "path": "<Keyboard>/f", "action": "Fire"},
      {"id": "b8", "path": "<Gamepad>/rightTrigger", "action": "Fire"},
      {"id": "b9", "path": "<Mouse>/position", "groups": "Keys", "action": "Look"},
      {"id": "b10", "path": "<Keyboard>/h", "action": "Hold"}
    ]
  }],
  "controlSchemes": [
    {"name": "Pad", "bindingGroup": "Pad", "devices": [{"devicePath": "<Gamepad>"}]},
    {"name": "Keys", "bindingGroup": "Keys", "devices": [{"devicePath": "<Keyboard>"}, {"devicePath": "<Mouse>"}]}
  ]
})j";

class ActionTest : public EngineTest {
protected:
    void SetUp() override {
        asset = InputActionAsset::FromJson(kAsset);
        // The lookups differ on purpose: by map and name, by name alone, and by id for Look.
        move = asset->FindAction("Play/Move");
        fire = asset->FindAction("Fire");
        look = asset->FindAction("a3");
        hold = asset->FindAction("Hold");
        ASSERT_TRUE(move && fire && look && hold);
        for (InputAction* a : asset->Actions()) {
            // The pointer a is captured by value because the loop variable changes with each turn.
            // It stays usable in the handler, since the listener hangs on the action it points to.
            a->started.Add(*this, [this, a](const InputAction::CallbackContext& c) {
                rec.Add(a->name() + " started " + Value(c));
            });
            a->performed.Add(*this, [this, a](const InputAction::CallbackContext& c) {
                rec.Add(a->name() + " performed " + Value(c));
            });
            a->canceled.Add(*this, [this, a](const InputAction::CallbackContext& c) {
                rec.Add(a->name() + " canceled " + Value(c));
            });
        }
    }
    // Buttons are read as a Vector2 too, with their value in x, so Fire at -0.3 is written
    // "-0.30,0.00". Two decimals keep the expected lines short: 0.428571 becomes "0.43".
    static std::string Value(const InputAction::CallbackContext& c) {
        const Vector2 v = c.ReadValue<Vector2>();
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f,%.2f", v.x, v.y);
        return buf;
    }
    Keyboard& kb() { return *Keyboard::current(); }
    Gamepad& pad() { return *Gamepad::current(); }

    std::unique_ptr<InputActionAsset> asset;
    InputAction *move = nullptr, *fire = nullptr, *look = nullptr, *hold = nullptr;
};

TEST_F(ActionTest, DescriptionsThatCannotBeBuiltSayWhy) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each description breaks one thing, and error is a fragment that the message must contain.
    // Bindings are counted from 1 in messages: the first and sole binding of its map is reported
    // as "binding 1".
    const Case cases[] = {
        {"{", "is not JSON"},
        {R"j({"name": 5347e2072})j", "is not JSON"},  // a number beyond double's range
        {"[]", "is not a JSON object"},
        {R"j({"maps": [{"actions": []}]})j", "a map has no \"name\""},
        {R"j({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Hold"}]}]})j",
         "unknown action type \"Hold\""},
        {R"j({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}], "bindings": [{"path": "<Keyboard>/a", "action": "B"}]}]})j",
         "binding 1 of map \"M\" names no action of the map: \"B\""},
        {R"j({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}], "bindings": [{"name": "up", "path": "<Keyboard>/a", "action": "A", "isPartOfComposite": true}]}]})j",
         "composite part without a composite"},
        {R"j({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button", "processors": "Wobble"}]}]})j",
         "unknown processor \"Wobble\""},
        {R"j({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}], "bindings": [{"path": "<Gamepad>/leftStick", "processors": "StickDeadzone(min=big)", "action": "A"}]}]})j",
         "cannot take \"min=big\""},
        {R"j({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button", "initialStateCheck": "yes"}]}]})j",
         "\"initialStateCheck\" is not true or false"},
    };
    for (const Case& c : cases) {
        try {
            InputActionAsset::FromJson(c.json);
            // Recorded without ending the test, so the remaining cases still run. An exception of
            // a type other than runtime_error is not caught here and fails the whole test.
            ADD_FAILURE() << "built: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << c.json << "\n  said: " << e.what();
        }
    }
    // An unknown control is only a warning: the binding stays and reads nothing.
    auto odd = InputActionAsset::FromJson(
        R"j({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}], "bindings": [{"path": "<Keyboard>/f13", "action": "A"}, {"path": "<Joystick>/trigger", "action": "A"}]}]})j");
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"<Keyboard>/f13\" of M/A names no known control"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Joystick"), 0u) << "layouts nothing drives still parse";
}

TEST_F(ActionTest, LookupsByNameIdAndMask) {
    asset->Enable();
    EXPECT_FALSE(fire->WasPressedThisFrame() || fire->WasReleasedThisFrame() || fire->triggered())
        << "nothing happened before the first frame";
    // A map is found by its id with or without the braces, although the asset writes it with them.
    EXPECT_EQ(asset->FindActionMap("{11111111-0000-0000-0000-000000000001}"), move->actionMap());
    EXPECT_EQ(asset->FindActionMap("11111111-0000-0000-0000-000000000001"), move->actionMap());
    // Names match whatever their case: "play/move" finds Play/Move.
    EXPECT_EQ(asset->FindAction("play/move"), move);
    EXPECT_EQ(asset->FindAction("Nope"), nullptr);
    EXPECT_EQ(asset->FindAction("Other/Move"), nullptr);
    EXPECT_EQ(move->bindings().size(), 6u) << "the composite and its parts belong to Move";
    EXPECT_EQ(asset->FindControlSchemeIndex("keys"), 1);
    InputAction* found = nullptr;
    InputBinding byPath;
    byPath.path = "<Keyboard>/s";
    // The index counts from 0, so b4, the fourth binding, is 3. Move's bindings stand first in the
    // map, which makes the number the same whether counted in the action or in the map.
    EXPECT_EQ(asset->FindBinding(byPath, found), 3);
    EXPECT_EQ(found, move);
    // found still points to Move from the lookup before; a search that fails must clear it as well
    // as return -1.
    EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Nobody"), found), -1);
    EXPECT_EQ(found, nullptr);
}

TEST_F(ActionTest, ValueActionPhasesAndTheMostActuatedBinding) {
    asset->Enable();
    pad().leftStick().SetVector2({0.5f, 0});
    Frame();
    // The stick binding has its own bounds, 0.2 and 0.9, so 0.5 becomes 0.3 / 0.7 = 0.4286, the
    // 0.43 in the events below.
    const float rescaled = (0.5f - 0.2f) / (0.9f - 0.2f);
    EXPECT_NEAR(move->ReadValue<Vector2>().x, rescaled, 1e-5f);
    EXPECT_EQ(move->activeControl(), &pad().leftStick());
    // The stick stays deflected, so both bindings are live in the next frame: a length of 1 from
    // the key against 0.43 from the stick.
    kb().key(Key::W).Press();
    Frame();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 1)) << "the keys move more than the stick";
    EXPECT_EQ(move->activeControl(), &kb().key(Key::W));
    // Both controls must come to rest. With the stick still out, the action would have a value to
    // go on with and would not be canceled.
    pad().leftStick().SetVector2({0, 0});
    kb().key(Key::W).Release();
    Frame();
    EXPECT_EQ(move->phase(), InputActionPhase::Waiting);
    // The first frame gives both started and performed. Moving from the stick to the key is one
    // more performed, not a cancel and a new start, because the action never came to rest in
    // between.
    EXPECT_EQ(rec.Events(),
              (std::vector<std::string>{"Move started 0.43,0.00", "Move performed 0.43,0.00",
                                        "Move performed 0.00,1.00", "Move canceled 0.00,0.00"}));
}

TEST_F(ActionTest, CompositeNormalisesDiagonalsAndOppositesCancel) {
    asset->Enable();
    struct Case {
        std::vector<Key> keys;
        Vector2 expected;
    };
    // W and D together give (1, 1), of length sqrt(2). Scaled to length 1, each part is 1 /
    // sqrt(2) = sqrt(0.5), about 0.707.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{Key::W, Key::D}, {d, d}},         {{Key::S, Key::A}, {-d, -d}}, {{Key::W, Key::S}, {0, 0}},
        {{Key::W, Key::S, Key::D}, {1, 0}}, {{Key::A}, {-1, 0}},
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) kb().key(k).Press();
        Frame();
        const Vector2 v = move->ReadValue<Vector2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
        for (Key k : c.keys) kb().key(k).Release();
        // This frame takes in the releases, so that no key of one case is still held in the next.
        Frame();
    }
}

TEST_F(ActionTest, StickDeadZoneRescalesBetweenItsBounds) {
    // Without arguments the processor takes its default bounds, not those of the binding in
    // kAsset.
    InputProcessor p = InputProcessor::ParseList("StickDeadzone")[0];
    EXPECT_FLOAT_EQ(p.min, 0.125f);
    EXPECT_FLOAT_EQ(p.max, 0.925f);
    struct Case {
        float in, out;
    };
    for (const Case c :
         {Case{0.1f, 0}, Case{0.125f, 0}, Case{0.525f, 0.5f}, Case{0.925f, 1}, Case{1.0f, 1}}) {
        ControlValue v;
        // The input points down the second axis. A negative result there and an untouched 0 in the
        // first show that the length is rescaled and the direction kept.
        v.v[1] = -c.in;
        EXPECT_NEAR(p.Apply(v).v[1], -c.out, 1e-5f) << c.in;
        EXPECT_FLOAT_EQ(p.Apply(v).v[0], 0);
    }
}

TEST_F(ActionTest, ButtonActionPressesAtThePressPointAndInvertKeepsThePress) {
    asset->Enable();
    // A trigger pulled to 0.3 leaves rest and so starts the action, but stays below the press
    // point. The later 0.8 lies above it and performs.
    pad().rightTrigger().SetFloat(0.3f);
    Frame();
    EXPECT_EQ(fire->phase(), InputActionPhase::Started);
    EXPECT_FALSE(fire->WasPressedThisFrame());
    pad().rightTrigger().SetFloat(0.8f);
    Frame();
    EXPECT_TRUE(fire->WasPressedThisFrame());
    EXPECT_TRUE(fire->triggered());
    EXPECT_FLOAT_EQ(fire->ReadValue<float>(), -0.8f) << "Invert turns the sign, not the press";
    // Nothing changes in this frame. The "this frame" answers must fall back to false while
    // IsPressed stays true.
    Frame();
    EXPECT_FALSE(fire->WasPressedThisFrame());
    EXPECT_FALSE(fire->triggered()) << "holding performs once";
    EXPECT_TRUE(fire->IsPressed());
    pad().rightTrigger().SetFloat(0);
    Frame();
    EXPECT_TRUE(fire->WasReleasedThisFrame());
    EXPECT_EQ(fire->phase(), InputActionPhase::Waiting);
    // The values are negative because they are recorded after Invert, while the press is judged by
    // how far the trigger is pulled: -0.80 still performed.
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"Fire started -0.30,0.00", "Fire performed -0.80,0.00",
                                                      "Fire canceled 0.00,0.00"}));
}

TEST_F(ActionTest, PassThroughPerformsOnEveryChangeAndCancelsOnDisable) {
    look->Enable();
    Mouse::current()->position().SetVector2({10, 20});
    Frame();
    // The same position again is no change, so the second frame adds no line to the events.
    Mouse::current()->position().SetVector2({10, 20});
    Frame();
    // Going to zero is a change like the others here: a pass-through action performs with 0,0
    // where a value action would be canceled.
    Mouse::current()->position().SetVector2({0, 0});
    Frame();
    Mouse::current()->position().SetVector2({5, 0});
    Frame();
    // No frame follows, so the cancel expected last has to be raised within Disable itself.
    look->Disable();
    EXPECT_EQ(look->phase(), InputActionPhase::Disabled);
    EXPECT_EQ(rec.Events(),
              (std::vector<std::string>{"Look performed 10.00,20.00", "Look performed 0.00,0.00",
                                        "Look performed 5.00,0.00", "Look canceled 0.00,0.00"}));
}

TEST_F(ActionTest, InitialStateCheckReportsAHeldControlAndWithoutItTheControlWaitsForAChange) {
    // Both keys go down and a frame passes before the actions are enabled, so neither action sees
    // the change from up to down.
    kb().key(Key::W).Press();
    kb().key(Key::H).Press();
    Frame();
    move->Enable();
    hold->Enable();
    Frame();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 1));
    EXPECT_TRUE(move->WasPressedThisFrame());
    EXPECT_EQ(hold->phase(), InputActionPhase::Waiting);
    EXPECT_FALSE(hold->IsPressed()) << "held before enabling, without the check";
    // Without the initial check, Hold needs a fresh change. The frame between release and press
    // lets it see the key up first; the second press then counts.
    kb().key(Key::H).Release();
    Frame();
    kb().key(Key::H).Press();
    Frame();
    EXPECT_TRUE(hold->WasPressedThisFrame());
    EXPECT_FALSE(fire->WasPressedThisFrame()) << "a disabled action reads nothing";
}

TEST_F(ActionTest, BindingMaskKeepsGrouplessBindingsAndDevicesRestrictControls) {
    asset->Enable();
    asset->SetBindingMask(InputBinding::MaskByGroup("Pad"));
    kb().key(Key::D).Press();
    kb().key(Key::F).Press();
    Frame();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 0)) << "the keys belong to another group";
    EXPECT_TRUE(fire->WasPressedThisFrame()) << "a binding without a group serves every group";
    // D has been held since before this mask, yet Move must report it in the next frame without a
    // new press. The mask says "keys" and the bindings say "Keys": group names match whatever
    // their case.
    asset->SetBindingMask(InputBinding::MaskByGroup("keys"));
    Frame();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(1, 0));

    // The mask is lifted first, so the list of devices alone can silence D and F, which are both
    // still held.
    asset->SetBindingMask(std::nullopt);
    asset->SetDevices(std::vector<InputDevice*>{&pad()});
    Frame();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0, 0));
    EXPECT_FALSE(fire->IsPressed()) << "only the gamepad's controls are live";
}

TEST_F(ActionTest, AHandlerMayDestroyTheAssetWhileItsActionsRun) {
    // The reset destroys the action whose event is being raised, along with its map and its
    // listeners, this handler included.
    fire->performed.Add(*this, [this](const InputAction::CallbackContext&) { asset.reset(); });
    asset->Enable();
    kb().key(Key::F).Press();
    // Hold stands after Fire in the map and has a change in the same frame, so there is still work
    // due when Fire's handler destroys the asset.
    kb().key(Key::H).Press();
    Frame();
    EXPECT_EQ(asset, nullptr);
    Frame();

    // So may a handler of the cancel that disabling the map raises.
    asset = InputActionAsset::FromJson(kAsset);
    // Looked up anew because move, fire, look and hold still point into the destroyed asset. The
    // new asset has none of the recording listeners either.
    asset->FindAction("Fire")->canceled.Add(*this,
                                            [this](const InputAction::CallbackContext&) { asset.reset(); });
    InputActionMap* map = asset->actionMaps().front().get();
    asset->Enable();
    // F is still held from the first half, and Fire has no initial state check. It must go up and
    // down again for Fire to perform, since disabling raises a cancel only for an action under
    // way.
    kb().key(Key::F).Release();
    Frame();
    kb().key(Key::F).Press();
    Frame();
    map->Disable();  // ASan: neither the action nor the map is read after the handler
    EXPECT_EQ(asset, nullptr);
}

TEST_F(ActionTest, AListenerWhoseOwnerDiedIsNotCalledAndIsDropped) {
    struct Owner : Component {};
    Component& owner = LoadScene().CreateObject("owner").AddComponent<Owner>();
    int ownedCalls = 0;
    fire->performed.Add(owner, [&](const InputAction::CallbackContext&) { ++ownedCalls; });
    // Move updates before Fire in the map: its handler ends the owner within the frame in which
    // Fire then performs.
    move->started.Add(*this,
                      [&](const InputAction::CallbackContext&) { scene().Destroy(owner.gameObject()); });
    // The owner goes outside a frame as well, and its data with it.
    struct Counter : Trackable {
        int calls = 0;
    };
    auto counter = std::make_unique<Counter>();
    // The handler keeps a bare pointer to the counter. What stops it from using that pointer after
    // the counter is gone is the owner passed beside it, which is the same object.
    fire->canceled.Add(*counter, [c = counter.get()](const InputAction::CallbackContext&) { ++c->calls; });
    asset->Enable();

    // In the first round both owners are alive, so each handler must run once. That shows that the
    // later silence comes from the owners' end and not from a listener that never worked.
    kb().key(Key::F).Press();
    Frame();
    kb().key(Key::F).Release();
    Frame();
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(counter->calls, 1);

    counter.reset();
    // W starts Move, whose handler destroys the scene owner, and F performs Fire in the same
    // frame. Both keys must go down before one Frame for the order to matter.
    kb().key(Key::W).Press();
    kb().key(Key::F).Press();
    Frame();
    kb().key(Key::F).Release();
    Frame();  // ASan: the canceled phase reaches no freed counter
    EXPECT_EQ(ownedCalls, 1) << "the owner ended before Fire performed";
    // A pressed key reads 1 and Invert makes it -1.00. Fire performs once in each round, hence 2.
    EXPECT_EQ(std::count(rec.Events().begin(), rec.Events().end(), "Fire performed -1.00,0.00"), 2)
        << "Fire did perform for the listeners alive";
    // What remains in each list is the recording listener from SetUp; the listeners of the dead
    // owners have been removed, not just passed over.
    EXPECT_EQ(fire->performed.ListenerCount(), 1u);
    EXPECT_EQ(fire->canceled.ListenerCount(), 1u);
}

}  // namespace
