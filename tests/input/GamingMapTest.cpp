/*
 * Checks the wrapper around the input description from both ends: the tables it holds, and what
 * its actions report when simulated controls move. A test changes a control, calls Frame() so that
 * the input system takes it in, and then reads the action. Controls left held carry over into
 * later steps, which is why many steps release them again. Tests that put another description into
 * the asset registry reset that registry at their end, because it is shared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/assets/AssetRegistry.h"
#include "engine/input/PlayerInput.h"
#include "game/input/InputSystemControls.h"
#include "tests/input/DescriptionIds.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;
using game::InputSystemControls;

namespace {

// The description with the action Rush, and every binding's reference to it, renamed.
std::string DescriptionWithoutRush() {
    std::string text = InputSystemControls::Description();
    // Searching from the start again comes to an end because the new name no longer matches. The 6
    // covers the four letters and both quotes, so the text keeps its length and stays valid JSON.
    for (std::size_t at = text.find("\"Rush\""); at != std::string::npos; at = text.find("\"Rush\""))
        text.replace(at, 6, "\"Dash\"");
    return text;
}

// Gives each test a wrapper with its Gaming map switched on. controls is declared before gaming
// because members are initialised in that order and gaming is taken from controls.Gaming().
class GamingMapTest : public EngineTest {
protected:
    GamingMapTest() {
        controls.Enable();
        gaming.Enable();
    }
    Keyboard& kb() { return *Keyboard::current(); }
    Gamepad& pad() { return *Gamepad::current(); }

    InputSystemControls controls;
    InputSystemControls::GamingActions gaming = controls.Gaming();
};

TEST_F(GamingMapTest, TheDescriptionHoldsTheTablesOfTheMap) {
    struct ActionRow {
        const char *name, *type, *control, *processors;
        bool initial;
    };
    const ActionRow actions[] = {{"Move", "Value", "Vector2", "", true},
                                 {"Attack", "Value", "Button", "Invert", true},
                                 {"Rush", "Button", "Button", "", false},
                                 {"ChangeDay", "Value", "Button", "", true},
                                 {"Interactive", "Button", "Button", "", false}};
    struct BindingRow {
        const char *action, *path, *name;
        bool composite, part;
        const char *groups, *processors;
    };
    // Order matters, since rows are compared by position. Each composite row is followed by its
    // four parts, so Move has two key vectors of five rows each; the parts carry the Keyboard
    // group, the composite rows none.
    const BindingRow bindings[] = {
        {"Move", "<Gamepad>/leftStick", "", false, false, "GamePad", "StickDeadzone(min=0.2)"},
        {"Move", "<Gamepad>/dpad", "", false, false, "GamePad", ""},
        {"Move", "<Gamepad>/rightStick", "", false, false, "GamePad", "StickDeadzone(min=0.2)"},
        {"Move", "2DVector", "2D Vector", true, false, "", ""},
        {"Move", "<Keyboard>/w", "up", false, true, "Keyboard", ""},
        {"Move", "<Keyboard>/s", "down", false, true, "Keyboard", ""},
        {"Move", "<Keyboard>/a", "left", false, true, "Keyboard", ""},
        {"Move", "<Keyboard>/d", "right", false, true, "Keyboard", ""},
        {"Move", "2DVector", "2D Vector", true, false, "", ""},
        {"Move", "<Keyboard>/upArrow", "up", false, true, "Keyboard", ""},
        {"Move", "<Keyboard>/downArrow", "down", false, true, "Keyboard", ""},
        {"Move", "<Keyboard>/leftArrow", "left", false, true, "Keyboard", ""},
        {"Move", "<Keyboard>/rightArrow", "right", false, true, "Keyboard", ""},
        {"Attack", "<Gamepad>/buttonWest", "", false, false, "", ""},
        {"Attack", "<Keyboard>/j", "", false, false, "", ""},
        {"Rush", "<Keyboard>/k", "", false, false, "", ""},
        {"Rush", "<Gamepad>/buttonSouth", "", false, false, "", ""},
        {"ChangeDay", "<Keyboard>/space", "", false, false, "", ""},
        {"Interactive", "<Keyboard>/e", "", false, false, "", ""},
        {"Interactive", "<Gamepad>/buttonEast", "", false, false, "", ""},
    };
    EXPECT_EQ(controls.asset()->name(), "InputSystemControls");
    ASSERT_EQ(controls.asset()->actionMaps().size(), 1u);
    const InputActionMap& map = *gaming.Get();
    // Asserted and not just expected, because the loop below indexes the map with the table's
    // positions.
    ASSERT_EQ(map.actions().size(), std::size(actions));
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        const InputAction& a = *map.actions()[i];
        SCOPED_TRACE(a.name());
        EXPECT_EQ(a.name(), actions[i].name);
        EXPECT_EQ(a.type(), std::string(actions[i].type) == "Value"    ? InputActionType::Value
                            : std::string(actions[i].type) == "Button" ? InputActionType::Button
                                                                       : InputActionType::PassThrough);
        EXPECT_EQ(a.expectedControlType(), actions[i].control);
        EXPECT_EQ(a.processors(), actions[i].processors);
        EXPECT_EQ(a.interactions(), "");
        EXPECT_EQ(a.wantsInitialStateCheck(), actions[i].initial);
    }
    ASSERT_EQ(map.bindings().size(), 20u);
    for (std::size_t i = 0; i < std::size(bindings); ++i) {
        const InputBinding& b = map.bindings()[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(b.action, bindings[i].action);
        EXPECT_EQ(b.path, bindings[i].path);
        EXPECT_EQ(b.name, bindings[i].name);
        EXPECT_EQ(b.isComposite, bindings[i].composite);
        EXPECT_EQ(b.isPartOfComposite, bindings[i].part);
        EXPECT_EQ(b.groups, bindings[i].groups);
        EXPECT_EQ(b.processors, bindings[i].processors);
        EXPECT_EQ(b.interactions, "");
    }
    const auto& schemes = controls.controlSchemes();
    ASSERT_EQ(schemes.size(), 3u);
    const char* names[] = {"GamePad", "Keyboard", "MouseOrTouch"};
    const char* devices[] = {"<Gamepad>", "<Keyboard>", "<Mouse>"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(schemes[i].name, names[i]);
        EXPECT_EQ(schemes[i].bindingGroup, names[i]);
        ASSERT_EQ(schemes[i].deviceRequirements.size(), 1u);
        EXPECT_EQ(schemes[i].deviceRequirements[0].controlPath, devices[i]);
        EXPECT_FALSE(schemes[i].deviceRequirements[0].isOptional);
        EXPECT_FALSE(schemes[i].deviceRequirements[0].isOR);
    }
    // Addresses are compared, so each accessor has to return the element inside the list and not a
    // copy.
    EXPECT_EQ(&controls.GamePadScheme(), &schemes[0]);
    EXPECT_EQ(&controls.KeyboardScheme(), &schemes[1]);
    EXPECT_EQ(&controls.MouseOrTouchScheme(), &schemes[2]);

    // Every map, action and binding has its own identifier.
    const IdCount ids = CountIds(InputSystemControls::Description());
    // One map, five actions and twenty bindings make 26.
    EXPECT_EQ(ids.total, 26u);
    EXPECT_EQ(ids.distinct, ids.total);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "input binding")) << "every path names a control";
}

// Presses one control at a time and follows it through three frames: newly pressed, held,
// released. Values are read after the processors, so Attack gives -1 where Rush gives 1, because
// Attack carries Invert.
TEST_F(GamingMapTest, EachActionReadsThroughTheRealPath) {
    struct Case {
        const char* control;
        InputAction* action;
        Vector2 value;  // Move's vector, or the button's value in x
    };
    const Case cases[] = {
        {"keyboard/w", gaming.Move(), {0, 1}},
        {"keyboard/s", gaming.Move(), {0, -1}},
        {"keyboard/a", gaming.Move(), {-1, 0}},
        {"keyboard/d", gaming.Move(), {1, 0}},
        {"keyboard/upArrow", gaming.Move(), {0, 1}},
        {"keyboard/leftArrow", gaming.Move(), {-1, 0}},
        {"gamepad/dpad/down", gaming.Move(), {0, -1}},
        {"keyboard/j", gaming.Attack(), {-1, 0}},
        {"gamepad/buttonWest", gaming.Attack(), {-1, 0}},
        {"keyboard/k", gaming.Rush(), {1, 0}},
        {"gamepad/buttonSouth", gaming.Rush(), {1, 0}},
        {"keyboard/space", gaming.ChangeDay(), {1, 0}},
        {"keyboard/e", gaming.Interactive(), {1, 0}},
        {"gamepad/buttonEast", gaming.Interactive(), {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        InputControl* control = InputSystem::FindControl(c.control);
        ASSERT_NE(control, nullptr);
        control->Press();
        Frame();
        EXPECT_TRUE(c.action->WasPressedThisFrame());
        EXPECT_TRUE(c.action->triggered());
        if (c.action == gaming.Move())
            EXPECT_EQ(c.action->ReadValue<Vector2>(), c.value);
        else
            EXPECT_FLOAT_EQ(c.action->ReadValue<float>(), c.value.x);
        // Iterating the wrapper visits its actions, which catches a control that also drives an
        // action it should not.
        for (InputAction* other : controls)
            if (other != c.action) {
                EXPECT_FALSE(other->IsPressed()) << other->name();
            }
        Frame();
        EXPECT_FALSE(c.action->WasPressedThisFrame()) << "holding is no new press";
        // Released before the next case, whose check for idle actions would otherwise find this
        // one still pressed.
        control->Release();
        Frame();
        EXPECT_TRUE(c.action->WasReleasedThisFrame());
    }
}

TEST_F(GamingMapTest, KeyDiagonalsAreNormalisedAndTheSticksHaveADeadZone) {
    kb().key(Key::W).Press();
    kb().key(Key::D).Press();
    Frame();
    // Up and right add to (1, 1) with length 1.414; scaled back to length 1, each part is about
    // 0.7071.
    const Vector2 diagonal = gaming.Move()->ReadValue<Vector2>();
    EXPECT_NEAR(diagonal.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(diagonal.y, std::sqrt(0.5f), 1e-5f);
    // With the keys still down, the readings below would not be the stick's alone.
    kb().key(Key::W).Release();
    kb().key(Key::D).Release();
    Frame();

    struct Case {
        Vector2 stick;
        Vector2 expected;
    };
    // The range from 0.2 to 0.925 is stretched to 0 to 1, so a stick at 0.5 reads 0.3 / 0.725,
    // about 0.414.
    const float half = (0.5f - 0.2f) / (0.925f - 0.2f);
    // The dead zone goes by the vector's length: (0.1, 0.1) has length 0.141 and reads zero. Past
    // 0.925 the length becomes 1 and the direction stays, so 0.96 gives 1 and (-0.6, 0.8) comes
    // back unchanged.
    const Case cases[] = {{{0.19f, 0}, {0, 0}},
                          {{0.1f, 0.1f}, {0, 0}},
                          {{0, -0.5f}, {0, -half}},
                          {{0.96f, 0}, {1, 0}},
                          {{-0.6f, 0.8f}, {-0.6f, 0.8f}}};
    for (InputControl* stick : {&pad().leftStick(), &pad().rightStick()}) {
        for (const Case& c : cases) {
            stick->SetVector2(c.stick);
            Frame();
            const Vector2 v = gaming.Move()->ReadValue<Vector2>();
            EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << stick->path() << " " << c.stick.x << "," << c.stick.y;
            EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << stick->path() << " " << c.stick.x << "," << c.stick.y;
        }
        // Centres this stick before the next control is tried, since they all feed Move.
        stick->SetVector2({});
    }
    pad().dpad().SetVector2({1, 1});
    Frame();
    EXPECT_EQ(gaming.Move()->ReadValue<Vector2>(), Vector2(1, 1)) << "the d-pad has no dead zone";
}

// A mask lets through the bindings of its group and those with an empty group. Attack and Rush
// have no group and fire under each scheme, while Move's sources are split by group.
TEST_F(GamingMapTest, BindingsWithoutAGroupWorkUnderEveryScheme) {
    for (const char* scheme : {"GamePad", "Keyboard", "MouseOrTouch"}) {
        SCOPED_TRACE(scheme);
        controls.SetBindingMask(InputBinding::MaskByGroup(scheme));
        kb().key(Key::J).Press();
        pad().buttonSouth().Press();
        kb().key(Key::W).Press();
        pad().leftStick().SetVector2({1, 0});
        Frame();
        EXPECT_TRUE(gaming.Attack()->WasPressedThisFrame());
        EXPECT_TRUE(gaming.Rush()->WasPressedThisFrame());
        // W and the left stick are both held, so the result shows which binding passed the mask.
        // MouseOrTouch has no Move binding, which leaves zero.
        const Vector2 move = gaming.Move()->ReadValue<Vector2>();
        EXPECT_EQ(move, std::string(scheme) == "GamePad"    ? Vector2(1, 0)
                        : std::string(scheme) == "Keyboard" ? Vector2(0, 1)
                                                            : Vector2(0, 0));
        // The next pass expects new presses, which needs the controls up and a frame processed in
        // between.
        InputSystem::Reset();
        Frame();
    }
}

// Uses three devices in turn and records the schemes the user switches to. No binding of the map
// names the mouse, yet its button still selects MouseOrTouch.
TEST_F(GamingMapTest, APlayerInputOnTheAssetReportsTheSchemeOfTheDeviceUsed) {
    std::vector<std::string> seen;
    InputUser::onChange().Add(*this, [&](InputUser* user, InputUserChange change, InputDevice*) {
        if (change == InputUserChange::ControlSchemeChanged) seen.push_back(user->controlScheme()->name);
    });
    InputSystemControls own;
    LoadScene(
        [&](Scene& s) { s.CreateObject("PlayerInput").AddComponent<PlayerInput>().actions = own.asset(); });
    // Drops changes reported while the scene was loading, so the list holds just those caused by
    // the presses below.
    seen.clear();
    kb().key(Key::A).Press();
    Frame();
    Mouse::current()->leftButton().Press();
    Frame();
    pad().buttonEast().Press();
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"Keyboard", "MouseOrTouch", "GamePad"}));
    // The listener refers to the local list seen, so it must be gone before the test returns.
    InputUser::onChange().Clear();
}

// Writes down each callback as action name and phase, in order of arrival. It derives from
// Trackable because AddCallbacks logs an error for a receiver that does not.
class Receiver : public Trackable, public InputSystemControls::IGamingActions {
public:
    using CallbackContext = InputSystemControls::CallbackContext;
    std::vector<std::string> calls;
    void OnMove(const CallbackContext& c) override { Note("Move", c); }
    void OnAttack(const CallbackContext& c) override { Note("Attack", c); }
    void OnRush(const CallbackContext& c) override { Note("Rush", c); }
    void OnChangeDay(const CallbackContext& c) override { Note("ChangeDay", c); }
    void OnInteractive(const CallbackContext& c) override { Note("Interactive", c); }

private:
    void Note(const char* what, const CallbackContext& c) {
        calls.push_back(std::string(what) + (c.started()     ? " started"
                                             : c.performed() ? " performed"
                                                             : " canceled"));
    }
};

// Adding the same receiver twice still brings each event once, and a null receiver is ignored. A
// double registration would show six entries for the key K instead of three.
TEST_F(GamingMapTest, CallbackReceiversRegisterOnceAndLeaveWhole) {
    Receiver a, b;
    gaming.AddCallbacks(&a);
    gaming.AddCallbacks(&a);
    gaming.AddCallbacks(nullptr);
    kb().key(Key::K).Press();
    Frame();
    kb().key(Key::K).Release();
    Frame();
    EXPECT_EQ(a.calls, (std::vector<std::string>{"Rush started", "Rush performed", "Rush canceled"}));

    gaming.SetCallbacks(&b);
    kb().key(Key::Space).Press();
    Frame();
    EXPECT_EQ(a.calls.size(), 3u) << "SetCallbacks dropped the first receiver";
    EXPECT_EQ(b.calls, (std::vector<std::string>{"ChangeDay started", "ChangeDay performed"}));
    gaming.RemoveCallbacks(&b);
    // Removing a receiver that is no longer registered is allowed: SetCallbacks already dropped a.
    gaming.RemoveCallbacks(&a);
    // These two changes would reach a receiver still registered, as ChangeDay canceled and a Move
    // event, so b staying at two entries shows that it was removed.
    kb().key(Key::Space).Release();
    kb().key(Key::D).Press();
    Frame();
    EXPECT_EQ(b.calls.size(), 2u);
}

// A receiver destroyed without RemoveCallbacks has to lose its registration, since the next key
// press would otherwise call through a freed pointer.
TEST_F(GamingMapTest, AReceiverThatDiesTakesItsCallbacksAlong) {
    auto gone = std::make_unique<Receiver>();
    gaming.AddCallbacks(gone.get());
    gone.reset();
    kb().key(Key::K).Press();
    Frame();  // ASan: no call reaches the freed receiver
    // Joins while K is already held, so it gets the release alone; started and performed went out
    // before it was registered.
    Receiver next;
    gaming.AddCallbacks(&next);
    kb().key(Key::K).Release();
    Frame();
    EXPECT_EQ(next.calls, std::vector<std::string>{"Rush canceled"});

    // Implements the callback interface without deriving from Trackable, so its end could not be
    // noticed.
    struct NotTrackable : InputSystemControls::IGamingActions {
        using CallbackContext = InputSystemControls::CallbackContext;
        void OnMove(const CallbackContext&) override {}
        void OnAttack(const CallbackContext&) override {}
        void OnRush(const CallbackContext&) override {}
        void OnChangeDay(const CallbackContext&) override {}
        void OnInteractive(const CallbackContext&) override {}
    } plain;
    gaming.AddCallbacks(&plain);
    EXPECT_EQ(log.Count(LogLevel::Error, "an action callback receiver must be"), 1u);
}

// Wrappers share the description text but not the asset built from it, so enabling one leaves the
// actions of another idle. A wrapper takes the description in when it is constructed; later
// changes reach the next wrapper, not those already made.
TEST_F(GamingMapTest, WrappersOfOneFileOwnTheirAssetsAndFollowTheFileWhenItChanges) {
    InputSystemControls other;  // from the same file as the fixture's, left disabled
    EXPECT_NE(other.asset(), controls.asset());
    EXPECT_NE(other.Gaming().Attack(), gaming.Attack());
    kb().key(Key::J).Press();
    Frame();
    EXPECT_TRUE(gaming.Attack()->IsPressed());
    EXPECT_FALSE(other.Gaming().Attack()->IsPressed());
    kb().key(Key::J).Release();
    Frame();

    // The same address holding another description: the next wrapper is built from that one.
    std::string moved = InputSystemControls::Description();
    // The 14 characters are the path with its quotes. J is bound once, to Attack, so moving that
    // binding to L makes a difference that a key press can show.
    moved.replace(moved.find("\"<Keyboard>/j\""), 14, "\"<Keyboard>/l\"");
    Assets::Register("Input/InputSystemControls.json",
                     std::make_shared<TextAsset>("InputSystemControls", moved));
    InputSystemControls changed;
    changed.Enable();
    changed.Gaming().Enable();
    kb().key(Key::L).Press();
    Frame();
    EXPECT_TRUE(changed.Gaming().Attack()->IsPressed());
    EXPECT_FALSE(gaming.Attack()->IsPressed());
    kb().key(Key::L).Release();
    Frame();
    // The changed text must not outlive the test, since later wrappers would be built from it.
    Assets::Reset();
}

// Text handed to the constructor directly is treated strictly: a missing map or action throws,
// whereas a broken description file is logged.
TEST_F(GamingMapTest, ADescriptionWithoutTheMapOrAnActionFails) {
    EXPECT_THROW(InputSystemControls{DescriptionWithoutRush()}, std::runtime_error);
    EXPECT_THROW(InputSystemControls{R"({"name": "Empty", "maps": []})"}, std::runtime_error);

    // Holds the five actions and no bindings, schemes or identifiers. That is enough to construct;
    // the lack of a scheme shows at the call that asks for it.
    InputSystemControls noSchemes{R"j({"maps": [{"name": "Gaming", "actions": [
        {"name": "Move", "type": "Value"}, {"name": "Attack", "type": "Value"}, {"name": "Rush", "type": "Button"},
        {"name": "ChangeDay", "type": "Value"}, {"name": "Interactive", "type": "Button"}]}]})j"};
    EXPECT_THROW(noSchemes.KeyboardScheme(), std::runtime_error);
    // An unknown name gives null by default, and passing true makes the same lookup throw.
    EXPECT_EQ(noSchemes.FindAction("Nope"), nullptr);
    EXPECT_THROW(noSchemes.FindAction("Nope", true), std::runtime_error);
    EXPECT_EQ(noSchemes.FindAction("Gaming/Rush"), noSchemes.Gaming().Rush());
}

// Without a usable file the constructor still succeeds: the five actions exist by name, with no
// bindings or schemes, so code can hold and enable them but no key reaches them.
TEST_F(GamingMapTest, ADescriptionFileThatCannotServeIsLoggedAndTheActionsStayUnbound) {
    const std::string noRush = DescriptionWithoutRush();
    enum class Put { Nothing, Folder, Text };
    struct Case {
        const char* what;
        Put put;  // what stands at the description's place
        std::string text;
        std::string error;
    };
    // A folder at the file's place exists but yields no text, so it shares the message of a
    // missing file. The last text parses and fails on its content, so the reason names the action.
    const Case cases[] = {
        {"missing", Put::Nothing, "", "is missing, empty or cannot be read"},
        {"a folder", Put::Folder, "", "is missing, empty or cannot be read"},
        {"not JSON", Put::Text, "{\"maps\": [", "is no usable action asset ("},
        {"without an action", Put::Text, noRush,
         "is no usable action asset (the map \"Gaming\" has no action \"Rush\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path root = std::filesystem::path(dataDir) / c.what;
        const std::filesystem::path file = root / "Input" / "InputSystemControls.json";
        std::filesystem::create_directories(file.parent_path());
        if (c.put == Put::Folder) std::filesystem::create_directory(file);
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the wrapper reads it.
        if (c.put == Put::Text) std::ofstream(file) << c.text;
        // The registry is reset and then pointed at this case's folder, so a text from an earlier
        // root cannot answer for this one.
        Assets::Reset();
        Assets::SetRoot(root.string());
        log.Clear();

        InputSystemControls bare;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"" + file.string() + "\" " + c.error))
            << ::testing::PrintToString(log.Texts(LogLevel::Error));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the \"Gaming\" actions have no bindings"));
        EXPECT_EQ(bare.asset()->name(), "InputSystemControls");
        EXPECT_TRUE(bare.bindings().empty());
        EXPECT_TRUE(bare.controlSchemes().empty());
        EXPECT_EQ(bare.Gaming().Get()->actions().size(), 5u);
        bare.Enable();
        bare.Gaming().Enable();
        kb().key(Key::J).Press();
        Frame();
        EXPECT_FALSE(bare.Gaming().Attack()->IsPressed());
        EXPECT_TRUE(gaming.Attack()->IsPressed()) << "the wrapper made from the real file reads the key";
        // The fixture's wrapper outlives the pass and would carry a held J into the next case.
        kb().key(Key::J).Release();
        Frame();
    }
    Assets::Reset();
}

}  // namespace
