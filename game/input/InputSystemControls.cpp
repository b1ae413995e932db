/*
 * Gives typed access to the "Gaming" map of an action asset, through which callers read its five
 * actions or register receivers for them. Construction builds the asset in the base and then
 * resolves the map and actions once in FindGaming; the GamingActions view works on those stored
 * pointers. Receivers are kept in a list on the wrapper, so each view made from the same wrapper
 * sees the same registrations.
 */
#include "game/input/InputSystemControls.h"

#include <iterator>
#include <type_traits>

#include "engine/assets/AssetRegistry.h"
#include "game/input/ActionWrapper.h"

namespace game {

namespace {
constexpr const char* kAddress = "Input/InputSystemControls.json";
// The map's actions, in the order of the action fields that FindGaming fills.
constexpr std::string_view kActions[] = {"Move", "Attack", "Rush", "ChangeDay", "Interactive"};
constexpr input::AssetShape kShape{"InputSystemControls", "Gaming", kActions};
}  // namespace

std::string InputSystemControls::Description() {
    const auto text = engine::Assets::LoadText(kAddress);
    return text ? text->text : std::string();
}

// The base constructor must finish first, since FindGaming reads asset_; with the file unusable it
// still finds each name, on actions without bindings.
InputSystemControls::InputSystemControls() : ActionAssetWrapper(kAddress, kShape) {
    FindGaming();
}

InputSystemControls::InputSystemControls(std::string_view description) : ActionAssetWrapper(description) {
    FindGaming();
}

void InputSystemControls::FindGaming() {
    m_Gaming = input::RequireMap(*asset_, kShape.map);
    // Order matters: fields[3] is m_Gaming_ChangeDay and takes kActions[3], "ChangeDay". The
    // assert below catches a different length, not a different order.
    engine::InputAction** fields[] = {&m_Gaming_Move, &m_Gaming_Attack, &m_Gaming_Rush, &m_Gaming_ChangeDay,
                                      &m_Gaming_Interactive};
    static_assert(std::extent_v<decltype(fields)> == std::size(kActions));
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = input::RequireAction(*m_Gaming, kActions[i]);
}

InputSystemControls::~InputSystemControls() = default;

void InputSystemControls::Dispose() {
    DisposeAsset();
    m_Gaming = nullptr;
    // These pointed into the asset just released, so they are cleared with it.
    m_Gaming_Move = m_Gaming_Attack = m_Gaming_Rush = m_Gaming_ChangeDay = m_Gaming_Interactive = nullptr;
    m_GamingActionsCallbackInterfaces.clear();
}

// Throws on the fallback asset, which has no schemes; otherwise the first call stores the index
// and later ones skip the search.
const engine::InputControlScheme& InputSystemControls::GamePadScheme() {
    return Scheme(m_GamePadSchemeIndex, "GamePad");
}
const engine::InputControlScheme& InputSystemControls::KeyboardScheme() {
    return Scheme(m_KeyboardSchemeIndex, "Keyboard");
}
const engine::InputControlScheme& InputSystemControls::MouseOrTouchScheme() {
    return Scheme(m_MouseOrTouchSchemeIndex, "MouseOrTouch");
}

namespace {
using I = InputSystemControls::IGamingActions;
// One row per action, used for both adding and removing, so the two stay matched. The pointers are
// read from the view at each call.
input::Subscriptions<I> GamingSubscriptions(const InputSystemControls::GamingActions& view) {
    return {{view.Move(), &I::OnMove},
            {view.Attack(), &I::OnAttack},
            {view.Rush(), &I::OnRush},
            {view.ChangeDay(), &I::OnChangeDay},
            {view.Interactive(), &I::OnInteractive}};
}
}  // namespace

void InputSystemControls::GamingActions::AddCallbacks(IGamingActions* instance) const {
    input::AddCallbacks(m_Wrapper->m_GamingActionsCallbackInterfaces, GamingSubscriptions(*this), instance);
}

// Dead receivers are forgotten before the search, so a new object at a reused address does not
// match an old entry.
void InputSystemControls::GamingActions::RemoveCallbacks(IGamingActions* instance) const {
    input::RemoveCallbacks(m_Wrapper->m_GamingActionsCallbackInterfaces, GamingSubscriptions(*this),
                           instance);
}

// Receivers already registered lose their handlers on these actions before the new one is added,
// so setting the same instance twice leaves it registered once.
void InputSystemControls::GamingActions::SetCallbacks(IGamingActions* instance) const {
    input::SetCallbacks(m_Wrapper->m_GamingActionsCallbackInterfaces, GamingSubscriptions(*this), instance);
}

}  // namespace game
