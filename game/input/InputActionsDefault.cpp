/*
 * Gives typed access to the "UI" map of an action asset. Both constructors let the base build the
 * asset, then FindUI stores raw pointers to the map and its actions, which the UIActions view
 * reads back. The view's callback methods pass the wrapper's one receiver list and a fresh table
 * of action and handler pairs to the shared helpers in ActionWrapper.h. Dispose drops the asset
 * and those pointers together, so the view must not be used after it.
 */
#include "game/input/InputActionsDefault.h"

#include <iterator>
#include <type_traits>

#include "engine/assets/AssetRegistry.h"
#include "game/input/ActionWrapper.h"

namespace game {

namespace {
constexpr const char* kAddress = "Input/InputActionsDefault.json";
// The map's actions, in the order of the action fields that FindUI fills.
constexpr std::string_view kActions[] = {"Navigate",
                                         "Submit",
                                         "Cancel",
                                         "Point",
                                         "Click",
                                         "ScrollWheel",
                                         "MiddleClick",
                                         "RightClick",
                                         "TrackedDevicePosition",
                                         "TrackedDeviceOrientation"};
// Holds a span over kActions and no copy, so the array has to outlive each use of the shape; as a
// namespace constant it does.
constexpr input::AssetShape kShape{"InputActionsDefault", "UI", kActions};
}  // namespace

std::string InputActionsDefault::Description() {
    const auto text = engine::Assets::LoadText(kAddress);
    return text ? text->text : std::string();
}

// The base has already checked the text against kShape or built the bare shape from it, so FindUI
// looks for the same names that the asset was built to hold.
InputActionsDefault::InputActionsDefault() : ActionAssetWrapper(kAddress, kShape) {
    FindUI();
}

// No fallback on this path: bad text throws from the base, and a missing map or action throws from
// FindUI.
InputActionsDefault::InputActionsDefault(std::string_view description) : ActionAssetWrapper(description) {
    FindUI();
}

void InputActionsDefault::FindUI() {
    m_UI = input::RequireMap(*asset_, kShape.map);
    // Paired with kActions by index: fields[3] is m_UI_Point and kActions[3] is "Point".
    // Reordering one list alone would put the wrong action in a field without any error.
    engine::InputAction** fields[] = {&m_UI_Navigate,
                                      &m_UI_Submit,
                                      &m_UI_Cancel,
                                      &m_UI_Point,
                                      &m_UI_Click,
                                      &m_UI_ScrollWheel,
                                      &m_UI_MiddleClick,
                                      &m_UI_RightClick,
                                      &m_UI_TrackedDevicePosition,
                                      &m_UI_TrackedDeviceOrientation};
    // Compares the lengths only, so an entry added to one list must be added to the other; a
    // swapped order still compiles.
    static_assert(std::extent_v<decltype(fields)> == std::size(kActions));
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = input::RequireAction(*m_UI, kActions[i]);
}

InputActionsDefault::~InputActionsDefault() = default;

// Releases this wrapper's share of the asset; another holder of the shared pointer keeps it alive.
// The looked-up pointers are nulled because the wrapper no longer keeps their target in existence.
void InputActionsDefault::Dispose() {
    DisposeAsset();
    m_UI = nullptr;
    m_UI_Navigate = nullptr;
    m_UI_Submit = nullptr;
    m_UI_Cancel = nullptr;
    m_UI_Point = nullptr;
    m_UI_Click = nullptr;
    m_UI_ScrollWheel = nullptr;
    m_UI_MiddleClick = nullptr;
    m_UI_RightClick = nullptr;
    m_UI_TrackedDevicePosition = nullptr;
    m_UI_TrackedDeviceOrientation = nullptr;
    m_UIActionsCallbackInterfaces.clear();
}

// The member starts at -1, which makes Scheme search by name; a found index, say 2, is then used
// directly on later calls. An asset built from the bare shape has no schemes, so the call throws
// there.
const engine::InputControlScheme& InputActionsDefault::KeyboardMouseScheme() {
    return Scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
}
const engine::InputControlScheme& InputActionsDefault::GamepadScheme() {
    return Scheme(m_GamepadSchemeIndex, "Gamepad");
}
const engine::InputControlScheme& InputActionsDefault::TouchScheme() {
    return Scheme(m_TouchSchemeIndex, "Touch");
}
const engine::InputControlScheme& InputActionsDefault::JoystickScheme() {
    return Scheme(m_JoystickSchemeIndex, "Joystick");
}
const engine::InputControlScheme& InputActionsDefault::XRScheme() {
    return Scheme(m_XRSchemeIndex, "XR");
}

namespace {
using I = InputActionsDefault::IUIActions;
// Adding and removing both take their pairs from here, so a handler registered through this table
// is also found again on removal. A new action needs a row here as well as in kActions and FindUI.
input::Subscriptions<I> UISubscriptions(const InputActionsDefault::UIActions& view) {
    return {
        {view.Navigate(), &I::OnNavigate},
        {view.Submit(), &I::OnSubmit},
        {view.Cancel(), &I::OnCancel},
        {view.Point(), &I::OnPoint},
        {view.Click(), &I::OnClick},
        {view.ScrollWheel(), &I::OnScrollWheel},
        {view.MiddleClick(), &I::OnMiddleClick},
        {view.RightClick(), &I::OnRightClick},
        {view.TrackedDevicePosition(), &I::OnTrackedDevicePosition},
        {view.TrackedDeviceOrientation(), &I::OnTrackedDeviceOrientation},
    };
}
}  // namespace

// Each handler is hooked to started, performed and canceled, so one receiver makes 30
// registrations over the ten actions and has to tell the phases apart by the context.
void InputActionsDefault::UIActions::AddCallbacks(IUIActions* instance) const {
    input::AddCallbacks(m_Wrapper->m_UIActionsCallbackInterfaces, UISubscriptions(*this), instance);
}

// A receiver that is not on the list is left alone, as the helper returns before it touches the
// actions.
void InputActionsDefault::UIActions::RemoveCallbacks(IUIActions* instance) const {
    input::RemoveCallbacks(m_Wrapper->m_UIActionsCallbackInterfaces, UISubscriptions(*this), instance);
}

// Passing null leaves the map with no receivers: the old ones are dropped first and the adding
// step then ignores null.
void InputActionsDefault::UIActions::SetCallbacks(IUIActions* instance) const {
    input::SetCallbacks(m_Wrapper->m_UIActionsCallbackInterfaces, UISubscriptions(*this), instance);
}

}  // namespace game
