/*
 * Checks the input description of the "UI" map against tables written out by hand, then drives
 * simulated devices to see that its bindings lead to the right actions. The tables follow the
 * order of the description, because rows are compared by index. The later tests enable the
 * controls, change a device control, run a frame and read the action, since a change reaches an
 * action with the frame. The last test builds a second set of controls without a description file
 * and checks what remains of it.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "game/input/InputActionsDefault.h"
#include "tests/input/DescriptionIds.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;
using game::InputActionsDefault;

namespace {

class UIMapTest : public EngineTest {
protected:
    InputActionsDefault controls;
    // Members are initialised in the order they are declared, so this one must stay below
    // controls, from which it is taken.
    InputActionsDefault::UIActions ui = controls.UI();
};

// Compares the loaded map with the tables below field by field: actions first, then bindings, then
// control schemes, and last the ids of the raw description. An intended change to the description
// has to be made here as well.
TEST_F(UIMapTest, TheDescriptionHoldsTheTablesOfTheMap) {
    struct ActionRow {
        const char *name, *control;
        InputActionType type;
        bool initial;
    };
    using T = InputActionType;
    const ActionRow actions[] = {
        {"Navigate", "Vector2", T::PassThrough, false},
        {"Submit", "Button", T::Button, false},
        {"Cancel", "Button", T::Button, false},
        {"Point", "Vector2", T::PassThrough, true},
        {"Click", "Button", T::PassThrough, true},
        {"ScrollWheel", "Vector2", T::PassThrough, false},
        {"MiddleClick", "Button", T::PassThrough, false},
        {"RightClick", "Button", T::PassThrough, false},
        {"TrackedDevicePosition", "Vector3", T::PassThrough, false},
        {"TrackedDeviceOrientation", "Quaternion", T::PassThrough, false},
    };
    // A row is either the head of a composite, one of its parts, or a plain binding with both
    // flags false. For a head, path holds the kind of composite and name its label; for a part,
    // name is the direction it feeds.
    struct BindingRow {
        const char *action, *path, *name;
        bool composite, part;
        const char* groups;
    };
    // Order carries meaning: the parts of a composite follow its head directly. The dpad row comes
    // after the Gamepad parts but is no part itself, so it delivers its vector on its own. Heads
    // have an empty group, and their parts carry the groups. Several parts may share a direction,
    // as the two sticks do for "up".
    const BindingRow bindings[] = {
        {"Navigate", "2DVector", "Gamepad", true, false, ""},
        {"Navigate", "<Gamepad>/leftStick/up", "up", false, true, ";Gamepad"},
        {"Navigate", "<Gamepad>/rightStick/up", "up", false, true, ";Gamepad"},
        {"Navigate", "<Gamepad>/leftStick/down", "down", false, true, ";Gamepad"},
        {"Navigate", "<Gamepad>/rightStick/down", "down", false, true, ";Gamepad"},
        {"Navigate", "<Gamepad>/leftStick/left", "left", false, true, ";Gamepad"},
        {"Navigate", "<Gamepad>/rightStick/left", "left", false, true, ";Gamepad"},
        {"Navigate", "<Gamepad>/leftStick/right", "right", false, true, ";Gamepad"},
        {"Navigate", "<Gamepad>/rightStick/right", "right", false, true, ";Gamepad"},
        {"Navigate", "<Gamepad>/dpad", "", false, false, ";Gamepad"},
        {"Navigate", "2DVector", "Joystick", true, false, ""},
        {"Navigate", "<Joystick>/stick/up", "up", false, true, "Joystick"},
        {"Navigate", "<Joystick>/stick/down", "down", false, true, "Joystick"},
        {"Navigate", "<Joystick>/stick/left", "left", false, true, "Joystick"},
        {"Navigate", "<Joystick>/stick/right", "right", false, true, "Joystick"},
        {"Navigate", "2DVector", "Keyboard", true, false, ""},
        {"Navigate", "<Keyboard>/w", "up", false, true, "Keyboard&Mouse"},
        {"Navigate", "<Keyboard>/upArrow", "up", false, true, "Keyboard&Mouse"},
        {"Navigate", "<Keyboard>/s", "down", false, true, "Keyboard&Mouse"},
        {"Navigate", "<Keyboard>/downArrow", "down", false, true, "Keyboard&Mouse"},
        {"Navigate", "<Keyboard>/a", "left", false, true, "Keyboard&Mouse"},
        {"Navigate", "<Keyboard>/leftArrow", "left", false, true, "Keyboard&Mouse"},
        {"Navigate", "<Keyboard>/d", "right", false, true, "Keyboard&Mouse"},
        {"Navigate", "<Keyboard>/rightArrow", "right", false, true, "Keyboard&Mouse"},
        {"Submit", "*/{Submit}", "", false, false, ""},
        {"Submit", "<Keyboard>/space", "", false, false, ""},
        {"Point", "<Mouse>/position", "", false, false, "Keyboard&Mouse"},
        {"Point", "<Pen>/position", "", false, false, "Keyboard&Mouse"},
        {"Point", "<Touchscreen>/touch*/position", "", false, false, "Touch"},
        {"Click", "<Mouse>/leftButton", "", false, false, ";Keyboard&Mouse"},
        {"Click", "<Pen>/tip", "", false, false, ";Keyboard&Mouse"},
        {"Click", "<Touchscreen>/touch*/press", "", false, false, "Touch"},
        {"Click", "<XRController>/trigger", "", false, false, "XR"},
        {"ScrollWheel", "<Mouse>/scroll", "", false, false, ";Keyboard&Mouse"},
        {"MiddleClick", "<Mouse>/middleButton", "", false, false, ";Keyboard&Mouse"},
        {"RightClick", "<Mouse>/rightButton", "", false, false, ";Keyboard&Mouse"},
        {"TrackedDevicePosition", "<XRController>/devicePosition", "", false, false, "XR"},
        {"TrackedDeviceOrientation", "<XRController>/deviceRotation", "", false, false, "XR"},
        {"Cancel", "*/{Cancel}", "", false, false, ""},
        {"Cancel", "<Gamepad>/buttonEast", "", false, false, "Gamepad"},
    };
    EXPECT_EQ(controls.asset()->name(), "InputActionsDefault");
    const InputActionMap& map = *ui.Get();
    EXPECT_EQ(map.name(), "UI");
    // The loop indexes the map by the rows of the table, so a differing count has to end the test
    // here instead of reading past the end.
    ASSERT_EQ(map.actions().size(), std::size(actions));
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        const InputAction& a = *map.actions()[i];
        SCOPED_TRACE(a.name());
        EXPECT_EQ(a.name(), actions[i].name);
        EXPECT_EQ(a.type(), actions[i].type);
        EXPECT_EQ(a.expectedControlType(), actions[i].control);
        EXPECT_EQ(a.wantsInitialStateCheck(), actions[i].initial);
        EXPECT_EQ(a.processors(), "");
        EXPECT_EQ(a.interactions(), "");
    }
    // Navigate has 24 of these rows, made of 10 for Gamepad including the dpad, 5 for Joystick and
    // 9 for Keyboard; the other nine actions share the remaining 16. The loop runs over the rows
    // of the table, so this number and the table must be changed together.
    ASSERT_EQ(map.bindings().size(), 40u);
    for (std::size_t i = 0; i < std::size(bindings); ++i) {
        const InputBinding& b = map.bindings()[i];
        // Bindings have no unique name to show in a failure, so the trace gives the row, counted
        // from one.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(b.action, bindings[i].action);
        EXPECT_EQ(b.path, bindings[i].path);
        EXPECT_EQ(b.name, bindings[i].name);
        EXPECT_EQ(b.isComposite, bindings[i].composite);
        EXPECT_EQ(b.isPartOfComposite, bindings[i].part);
        EXPECT_EQ(b.groups, bindings[i].groups) << "the group texts are kept exactly";
        EXPECT_EQ(b.processors, "");
        EXPECT_EQ(b.interactions, "");
    }
    struct SchemeRow {
        const char* name;
        std::vector<std::string> devices;
    };
    const SchemeRow schemes[] = {{"Keyboard&Mouse", {"<Keyboard>", "<Mouse>"}},
                                 {"Gamepad", {"<Gamepad>"}},
                                 {"Touch", {"<Touchscreen>"}},
                                 {"Joystick", {"<Joystick>"}},
                                 {"XR", {"<XRController>"}}};
    ASSERT_EQ(controls.controlSchemes().size(), std::size(schemes));
    for (std::size_t i = 0; i < std::size(schemes); ++i) {
        const InputControlScheme& s = controls.controlSchemes()[i];
        EXPECT_EQ(s.name, schemes[i].name);
        // The group of a scheme is spelled like its name, which is why the group texts of the
        // bindings can be matched against scheme names.
        EXPECT_EQ(s.bindingGroup, schemes[i].name);
        std::vector<std::string> devices;
        for (const auto& r : s.deviceRequirements) {
            devices.push_back(r.controlPath);
            // Every listed device is required: none is optional and none stands as an alternative
            // to another. Keyboard&Mouse therefore asks for both of its devices.
            EXPECT_FALSE(r.isOptional || r.isOR);
        }
        EXPECT_EQ(devices, schemes[i].devices);
    }
    EXPECT_EQ(controls.KeyboardMouseScheme().name, "Keyboard&Mouse");
    EXPECT_EQ(controls.GamepadScheme().name, "Gamepad");
    EXPECT_EQ(controls.TouchScheme().name, "Touch");
    EXPECT_EQ(controls.JoystickScheme().name, "Joystick");
    EXPECT_EQ(controls.XRScheme().name, "XR");
    EXPECT_FALSE(controls.JoystickScheme().IsUsable()) << "no joystick is driven here";

    const IdCount ids = CountIds(InputActionsDefault::Description());
    // The total is one map, ten actions and forty bindings: 1 + 10 + 40 = 51. An action or binding
    // added to the description raises it, and a copied entry that keeps its old id fails the next
    // check.
    EXPECT_EQ(ids.total, 51u);
    EXPECT_EQ(ids.distinct, ids.total);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "input binding")) << "every path names a known control";
}

TEST_F(UIMapTest, KeyboardGamepadMouseAndTouchNavigateSubmitAndCancel) {
    // The mouse is moved, and a frame passes, before the controls are enabled. No movement
    // follows, so Point can only know (40, 50) by looking at the current state when it is enabled,
    // as its initial flag in the table asks.
    Mouse::current()->position().SetVector2({40, 50});
    Frame();
    controls.Enable();
    Frame();
    EXPECT_EQ(ui.Point()->ReadValue<Vector2>(), Vector2(40, 50)) << "Point checks the state it starts in";

    struct Case {
        const char* control;
        InputAction* action;
    };
    const Case presses[] = {
        {"keyboard/enter", ui.Submit()},          {"keyboard/space", ui.Submit()},
        {"gamepad/buttonSouth", ui.Submit()},     {"keyboard/escape", ui.Cancel()},
        {"gamepad/buttonEast", ui.Cancel()},      {"mouse/leftButton", ui.Click()},
        {"touchscreen/touch0/press", ui.Click()}, {"pen/tip", ui.Click()},
        {"mouse/middleButton", ui.MiddleClick()}, {"mouse/rightButton", ui.RightClick()},
    };
    for (const Case& c : presses) {
        SCOPED_TRACE(c.control);
        InputSystem::FindControl(c.control)->Press();
        Frame();
        EXPECT_TRUE(c.action->triggered());
        // The release gets a frame of its own, so the next case starts with nothing held. Several
        // cases in a row share one action, and each needs a fresh press to trigger it.
        InputSystem::FindControl(c.control)->Release();
        Frame();
    }

    struct Move {
        const char* control;
        Vector2 input, expected;
    };
    // This is about 0.7071, the length of each side of a diagonal of length one.
    const float d = std::sqrt(0.5f);
    // The sticks feed Navigate through four direction parts that count as pressed or not. (0.9,
    // 0.7) presses right and up, giving (1, 1), which is scaled to length one as (d, d). A push of
    // 0.6 down counts fully and gives -1, while 0.3 is too weak to count and gives zero. The dpad
    // is bound directly and passes its vector on.
    const Move moves[] = {
        {"gamepad/leftStick", {0.9f, 0.7f}, {d, d}},
        {"gamepad/rightStick", {0, -0.6f}, {0, -1}},
        {"gamepad/leftStick", {0.3f, 0}, {0, 0}},
        {"gamepad/dpad", {-1, 0}, {-1, 0}},
    };
    for (const Move& m : moves) {
        InputSystem::FindControl(m.control)->SetVector2(m.input);
        Frame();
        const Vector2 v = ui.Navigate()->ReadValue<Vector2>();
        EXPECT_NEAR(v.x, m.expected.x, 1e-5f) << m.control;
        EXPECT_NEAR(v.y, m.expected.y, 1e-5f) << m.control;
        // The control goes back to its centre before the next move, since a stick left tilted
        // would still be feeding the same action.
        InputSystem::FindControl(m.control)->SetVector2({});
        Frame();
    }
    Keyboard::current()->key(Key::UpArrow).Press();
    Frame();
    EXPECT_EQ(ui.Navigate()->ReadValue<Vector2>(), Vector2(0, 1));

    Touchscreen::current()->position().SetVector2({300, 400});
    // The mouse still stood at (40, 50) from the start of the test. It is zeroed in the same frame
    // in which the touch moves, and Point has to report the touch.
    Mouse::current()->position().SetVector2({});
    Frame();
    EXPECT_EQ(ui.Point()->ReadValue<Vector2>(), Vector2(300, 400));
    // The scroll value arrives at the action unscaled and with its sign, as the map sets no
    // processors.
    Mouse::current()->scroll().SetVector2({0, -120});
    Frame();
    EXPECT_EQ(ui.ScrollWheel()->ReadValue<Vector2>(), Vector2(0, -120));
}

// A binding mask limits the map to one group while the controls stay enabled. The heads of the
// composites have no group, so whether a direction works is decided by the group of the single
// part.
TEST_F(UIMapTest, EachCompositePartFollowsItsOwnGroup) {
    controls.Enable();
    struct Case {
        const char* mask;
        const char* control;
        bool moves;
    };
    // Each device is tried with its own group and with a foreign one. The last case covers the
    // dpad, a plain binding, which the Touch mask has to shut out just as it would a part.
    const Case cases[] = {
        {"Gamepad", "gamepad/rightStick/up", true},   {"Gamepad", "keyboard/upArrow", false},
        {"Keyboard&Mouse", "keyboard/upArrow", true}, {"Keyboard&Mouse", "gamepad/rightStick/up", false},
        {"Touch", "gamepad/dpad/up", false},
    };
    for (const Case& c : cases) {
        controls.SetBindingMask(InputBinding::MaskByGroup(c.mask));
        InputSystem::FindControl(c.control)->Press();
        Frame();
        EXPECT_EQ(ui.Navigate()->ReadValue<Vector2>(), c.moves ? Vector2(0, 1) : Vector2(0, 0))
            << c.mask << " " << c.control;
        // The control is released under the mask it was pressed with, so no held key is carried
        // into the next case.
        InputSystem::FindControl(c.control)->Release();
        Frame();
    }
    // Of the two Cancel bindings, the buttonEast one belongs to Gamepad and is masked out, so
    // Escape gets through by the binding with the empty group.
    controls.SetBindingMask(InputBinding::MaskByGroup("Touch"));
    Keyboard::current()->key(Key::Escape).Press();
    Frame();
    EXPECT_TRUE(ui.Cancel()->triggered()) << "a binding without a group serves every scheme";
}

TEST_F(UIMapTest, AMissingDescriptionFileIsLoggedAndTheTenActionsStayUnbound) {
    Assets::Reset();
    Assets::SetRoot(dataDir);
    // The fixture has already built its own controls with the real description. The log is emptied
    // so that the errors found below come from the object built next.
    log.Clear();
    InputActionsDefault bare;
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "\"" + dataDir + "/Input/InputActionsDefault.json\" is missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the \"UI\" actions have no bindings"));
    std::vector<std::string> names;
    // The names come in the same order as in the action table of the first test, although no file
    // was read: the actions exist without the description, and only their bindings depend on it.
    for (const InputAction* action : bare) names.push_back(action->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Navigate", "Submit", "Cancel", "Point", "Click",
                                               "ScrollWheel", "MiddleClick", "RightClick",
                                               "TrackedDevicePosition", "TrackedDeviceOrientation"}));
    EXPECT_TRUE(bare.bindings().empty());
    // The root is static state that outlives this test's objects, so it is reset once the checks
    // are done.
    Assets::Reset();
}

}  // namespace
