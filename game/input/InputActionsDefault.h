#pragma once
// InputActionsDefault: the standard interface input, the action asset "InputActionsDefault" with its
// one map "UI" (navigate, submit, cancel, point, click, scroll, middle and right click, tracked-device
// position and orientation) and five control schemes, built from its description text, with typed
// access to the map. It works as InputSystemControls does; nothing in the game builds one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace game {

class InputActionsDefault {
public:
    using CallbackContext = engine::InputAction::CallbackContext;

    class IUIActions {
    public:
        virtual ~IUIActions() = default;
        virtual void OnNavigate(const CallbackContext& context) = 0;
        virtual void OnSubmit(const CallbackContext& context) = 0;
        virtual void OnCancel(const CallbackContext& context) = 0;
        virtual void OnPoint(const CallbackContext& context) = 0;
        virtual void OnClick(const CallbackContext& context) = 0;
        virtual void OnScrollWheel(const CallbackContext& context) = 0;
        virtual void OnMiddleClick(const CallbackContext& context) = 0;
        virtual void OnRightClick(const CallbackContext& context) = 0;
        virtual void OnTrackedDevicePosition(const CallbackContext& context) = 0;
        virtual void OnTrackedDeviceOrientation(const CallbackContext& context) = 0;
    };

    // A view of the "UI" map over its wrapper; valid while the wrapper lives.
    struct UIActions {
        InputActionsDefault* m_Wrapper = nullptr;

        UIActions() = default;
        explicit UIActions(InputActionsDefault* wrapper) : m_Wrapper(wrapper) {}
        engine::InputAction* Navigate() const { return m_Wrapper->m_UI_Navigate; }
        engine::InputAction* Submit() const { return m_Wrapper->m_UI_Submit; }
        engine::InputAction* Cancel() const { return m_Wrapper->m_UI_Cancel; }
        engine::InputAction* Point() const { return m_Wrapper->m_UI_Point; }
        engine::InputAction* Click() const { return m_Wrapper->m_UI_Click; }
        engine::InputAction* ScrollWheel() const { return m_Wrapper->m_UI_ScrollWheel; }
        engine::InputAction* MiddleClick() const { return m_Wrapper->m_UI_MiddleClick; }
        engine::InputAction* RightClick() const { return m_Wrapper->m_UI_RightClick; }
        engine::InputAction* TrackedDevicePosition() const { return m_Wrapper->m_UI_TrackedDevicePosition; }
        engine::InputAction* TrackedDeviceOrientation() const { return m_Wrapper->m_UI_TrackedDeviceOrientation; }
        engine::InputActionMap* Get() const { return m_Wrapper->m_UI; }
        operator engine::InputActionMap*() const { return Get(); }  // NOLINT: the view is the map
        void Enable() const { Get()->Enable(); }
        void Disable() const { Get()->Disable(); }
        bool enabled() const { return Get()->enabled(); }
        // A null or already registered receiver is ignored.
        void AddCallbacks(IUIActions* instance) const;
        void RemoveCallbacks(IUIActions* instance) const;
        // Drops every registered receiver, then adds `instance`.
        void SetCallbacks(IUIActions* instance) const;
    };

    // The asset's description (JSON).
    static std::string_view Description();

    // Builds the asset from `description`; throws std::runtime_error when it does not parse or lacks
    // the map "UI" or one of its ten actions.
    explicit InputActionsDefault(std::string_view description = Description());
    ~InputActionsDefault();
    InputActionsDefault(const InputActionsDefault&) = delete;
    InputActionsDefault& operator=(const InputActionsDefault&) = delete;

    // The asset; empty after Dispose.
    const std::shared_ptr<engine::InputActionAsset>& asset() const { return asset_; }
    void Dispose();

    const std::optional<engine::InputBinding>& bindingMask() const { return asset_->bindingMask(); }
    void SetBindingMask(std::optional<engine::InputBinding> mask) { asset_->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<engine::InputDevice*>>& devices() const { return asset_->devices(); }
    void SetDevices(std::optional<std::vector<engine::InputDevice*>> devices) { asset_->SetDevices(std::move(devices)); }
    const std::vector<engine::InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
    std::vector<engine::InputBinding> bindings() const { return asset_->bindings(); }
    bool Contains(const engine::InputAction* action) const { return asset_->Contains(action); }
    std::vector<engine::InputAction*>::const_iterator begin() const { return actions_.begin(); }
    std::vector<engine::InputAction*>::const_iterator end() const { return actions_.end(); }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
    int FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const {
        return asset_->FindBinding(bindingMask, action);
    }

    UIActions UI() { return UIActions(this); }

    // The scheme of that name; throws std::runtime_error when the asset has none. The index is looked
    // up on first use and kept.
    const engine::InputControlScheme& KeyboardMouseScheme();
    const engine::InputControlScheme& GamepadScheme();
    const engine::InputControlScheme& TouchScheme();
    const engine::InputControlScheme& JoystickScheme();
    const engine::InputControlScheme& XRScheme();

private:
    std::shared_ptr<engine::InputActionAsset> asset_;
    engine::InputActionMap* m_UI = nullptr;
    std::vector<IUIActions*> m_UIActionsCallbackInterfaces;
    engine::InputAction* m_UI_Navigate = nullptr;
    engine::InputAction* m_UI_Submit = nullptr;
    engine::InputAction* m_UI_Cancel = nullptr;
    engine::InputAction* m_UI_Point = nullptr;
    engine::InputAction* m_UI_Click = nullptr;
    engine::InputAction* m_UI_ScrollWheel = nullptr;
    engine::InputAction* m_UI_MiddleClick = nullptr;
    engine::InputAction* m_UI_RightClick = nullptr;
    engine::InputAction* m_UI_TrackedDevicePosition = nullptr;
    engine::InputAction* m_UI_TrackedDeviceOrientation = nullptr;
    int m_KeyboardMouseSchemeIndex = -1;
    int m_GamepadSchemeIndex = -1;
    int m_TouchSchemeIndex = -1;
    int m_JoystickSchemeIndex = -1;
    int m_XRSchemeIndex = -1;
    std::vector<engine::InputAction*> actions_;
};

}  // namespace game
