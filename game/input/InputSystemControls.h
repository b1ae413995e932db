#pragma once
// InputSystemControls: the game's play input, the action asset "InputSystemControls" with its one map
// "Gaming" (Move, Attack, Rush, ChangeDay, Interactive) and three control schemes ("GamePad",
// "Keyboard", "MouseOrTouch"), built from its description text, with typed access to the map.
//
// Each user makes its own instance and keeps it as long as the view it takes (`Gaming()` refers to
// the instance). Callback receivers are not owned: a receiver removes itself before it dies.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace game {

class InputSystemControls {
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
        // A null or already registered receiver is ignored.
        void AddCallbacks(IGamingActions* instance) const;
        void RemoveCallbacks(IGamingActions* instance) const;
        // Drops every registered receiver, then adds `instance`.
        void SetCallbacks(IGamingActions* instance) const;
    };

    // The asset's description (JSON).
    static std::string_view Description();

    // Builds the asset from `description`; throws std::runtime_error when it does not parse or lacks
    // the map "Gaming" or one of its five actions.
    explicit InputSystemControls(std::string_view description = Description());
    ~InputSystemControls();
    InputSystemControls(const InputSystemControls&) = delete;
    InputSystemControls& operator=(const InputSystemControls&) = delete;

    // The asset, shared so a player-input component can use it; empty after Dispose.
    const std::shared_ptr<engine::InputActionAsset>& asset() const { return asset_; }
    // Destroys the asset; the wrapper is unusable afterwards.
    void Dispose();

    const std::optional<engine::InputBinding>& bindingMask() const { return asset_->bindingMask(); }
    void SetBindingMask(std::optional<engine::InputBinding> mask) { asset_->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<engine::InputDevice*>>& devices() const { return asset_->devices(); }
    void SetDevices(std::optional<std::vector<engine::InputDevice*>> devices) { asset_->SetDevices(std::move(devices)); }
    const std::vector<engine::InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
    std::vector<engine::InputBinding> bindings() const { return asset_->bindings(); }
    bool Contains(const engine::InputAction* action) const { return asset_->Contains(action); }
    // Enumeration over the actions.
    std::vector<engine::InputAction*>::const_iterator begin() const { return actions_.begin(); }
    std::vector<engine::InputAction*>::const_iterator end() const { return actions_.end(); }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    // nullptr when missing, or throws std::runtime_error when asked to.
    engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
    int FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const {
        return asset_->FindBinding(bindingMask, action);
    }

    GamingActions Gaming() { return GamingActions(this); }

    // The scheme of that name; throws std::runtime_error when the asset has none. The index is looked
    // up on first use and kept.
    const engine::InputControlScheme& GamePadScheme();
    const engine::InputControlScheme& KeyboardScheme();
    const engine::InputControlScheme& MouseOrTouchScheme();

private:
    const engine::InputControlScheme& Scheme(int& index, std::string_view name);

    std::shared_ptr<engine::InputActionAsset> asset_;
    engine::InputActionMap* m_Gaming = nullptr;
    std::vector<IGamingActions*> m_GamingActionsCallbackInterfaces;
    engine::InputAction* m_Gaming_Move = nullptr;
    engine::InputAction* m_Gaming_Attack = nullptr;
    engine::InputAction* m_Gaming_Rush = nullptr;
    engine::InputAction* m_Gaming_ChangeDay = nullptr;
    engine::InputAction* m_Gaming_Interactive = nullptr;
    int m_GamePadSchemeIndex = -1;
    int m_KeyboardSchemeIndex = -1;
    int m_MouseOrTouchSchemeIndex = -1;
    std::vector<engine::InputAction*> actions_;
};

}  // namespace game
