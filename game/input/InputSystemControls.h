#pragma once
// InputSystemControls: the game's play input, the action asset "InputSystemControls" with its one map
// "Gaming" (Move, Attack, Rush, ChangeDay, Interactive) and three control schemes ("GamePad",
// "Keyboard", "MouseOrTouch"), built from its description text (the text asset
// "Input/InputSystemControls.json"), with typed access to the map.
//
// Each user makes its own instance and keeps it as long as the view it takes (`Gaming()` refers to
// the instance). Callback receivers are not owned: a receiver removes itself before it dies.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "game/input/ActionWrapper.h"

namespace game {

class InputSystemControls : public input::ActionAssetWrapper {
public:
    using CallbackContext = engine::InputAction::CallbackContext;

    // The callback receiver: each handler gets the started, performed and canceled notifications of
    // its action.
    class IGamingActions {
    public:
        virtual ~IGamingActions() = default;
        virtual void OnMove(const CallbackContext& context) = 0;
        virtual void OnAttack(const CallbackContext& context) = 0;
        virtual void OnRush(const CallbackContext& context) = 0;
        virtual void OnChangeDay(const CallbackContext& context) = 0;
        virtual void OnInteractive(const CallbackContext& context) = 0;
    };

    // A view of the "Gaming" map over its wrapper; valid while the wrapper lives.
    struct GamingActions {
        InputSystemControls* m_Wrapper = nullptr;

        GamingActions() = default;
        explicit GamingActions(InputSystemControls* wrapper) : m_Wrapper(wrapper) {}
        engine::InputAction* Move() const { return m_Wrapper->m_Gaming_Move; }
        engine::InputAction* Attack() const { return m_Wrapper->m_Gaming_Attack; }
        engine::InputAction* Rush() const { return m_Wrapper->m_Gaming_Rush; }
        engine::InputAction* ChangeDay() const { return m_Wrapper->m_Gaming_ChangeDay; }
        engine::InputAction* Interactive() const { return m_Wrapper->m_Gaming_Interactive; }
        engine::InputActionMap* Get() const { return m_Wrapper->m_Gaming; }
        operator engine::InputActionMap*() const { return Get(); }  // NOLINT: the view is the map
        void Enable() const { Get()->Enable(); }
        void Disable() const { Get()->Disable(); }
        bool enabled() const { return Get()->enabled(); }
        // A null or already registered receiver is ignored. A receiver is a component (or another
        // Trackable); its callbacks go when it dies.
        void AddCallbacks(IGamingActions* instance) const;
        void RemoveCallbacks(IGamingActions* instance) const;
        // Drops every registered receiver, then adds `instance`.
        void SetCallbacks(IGamingActions* instance) const;
    };

    // The asset's description (JSON), read from the assets folder; empty when the file is missing or
    // cannot be read.
    static std::string Description();

    // Builds the asset from its description in the assets folder. When that is missing, cannot be read,
    // does not parse or lacks the map "Gaming" or one of its five actions, the error is logged and the
    // map's actions are built without bindings or control schemes.
    InputSystemControls();
    // Builds the asset from `description`; throws std::runtime_error when it does not parse or lacks
    // the map "Gaming" or one of its five actions.
    explicit InputSystemControls(std::string_view description);
    ~InputSystemControls();

    // Destroys the asset; the wrapper is unusable afterwards.
    void Dispose();

    GamingActions Gaming() { return GamingActions(this); }

    // The scheme of that name; throws std::runtime_error when the asset has none. The index is looked
    // up on first use and kept.
    const engine::InputControlScheme& GamePadScheme();
    const engine::InputControlScheme& KeyboardScheme();
    const engine::InputControlScheme& MouseOrTouchScheme();

private:
    // Looks up the map and its actions; throws std::runtime_error when one is missing.
    void FindGaming();

    engine::InputActionMap* m_Gaming = nullptr;
    input::Receivers<IGamingActions> m_GamingActionsCallbackInterfaces;
    engine::InputAction* m_Gaming_Move = nullptr;
    engine::InputAction* m_Gaming_Attack = nullptr;
    engine::InputAction* m_Gaming_Rush = nullptr;
    engine::InputAction* m_Gaming_ChangeDay = nullptr;
    engine::InputAction* m_Gaming_Interactive = nullptr;
    int m_GamePadSchemeIndex = -1;
    int m_KeyboardSchemeIndex = -1;
    int m_MouseOrTouchSchemeIndex = -1;
};

}  // namespace game
