#pragma once
// InputActionsDefault: the standard interface input, the action asset "InputActionsDefault" with its
// one map "UI" (navigate, submit, cancel, point, click, scroll, middle and right click, tracked-device
// position and orientation) and five control schemes, built from its description text (the text
// asset "Input/InputActionsDefault.json"), with typed access to the map. It works as
// InputSystemControls does; nothing in the game builds one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "game/input/ActionWrapper.h"

namespace game {

class InputActionsDefault : public input::ActionAssetWrapper {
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
        engine::InputAction* TrackedDeviceOrientation() const {
            return m_Wrapper->m_UI_TrackedDeviceOrientation;
        }
        engine::InputActionMap* Get() const { return m_Wrapper->m_UI; }
        operator engine::InputActionMap*() const { return Get(); }  // NOLINT: the view is the map
        void Enable() const { Get()->Enable(); }
        void Disable() const { Get()->Disable(); }
        bool enabled() const { return Get()->enabled(); }
        // A null or already registered receiver is ignored. A receiver is a component (or another
        // Trackable); its callbacks go when it dies.
        void AddCallbacks(IUIActions* instance) const;
        void RemoveCallbacks(IUIActions* instance) const;
        // Drops every registered receiver, then adds `instance`.
        void SetCallbacks(IUIActions* instance) const;
    };

    // The asset's description (JSON), read from the assets folder; empty when the file is missing or
    // cannot be read.
    static std::string Description();

    // Builds the asset from its description in the assets folder. When that is missing, cannot be read,
    // does not parse or lacks the map "UI" or one of its ten actions, the error is logged and the
    // map's actions are built without bindings or control schemes.
    InputActionsDefault();
    // Builds the asset from `description`; throws std::runtime_error when it does not parse or lacks
    // the map "UI" or one of its ten actions.
    explicit InputActionsDefault(std::string_view description);
    ~InputActionsDefault();

    // Destroys the asset; the wrapper is unusable afterwards.
    void Dispose();

    UIActions UI() { return UIActions(this); }

    // The scheme of that name; throws std::runtime_error when the asset has none. The index is looked
    // up on first use and kept.
    const engine::InputControlScheme& KeyboardMouseScheme();
    const engine::InputControlScheme& GamepadScheme();
    const engine::InputControlScheme& TouchScheme();
    const engine::InputControlScheme& JoystickScheme();
    const engine::InputControlScheme& XRScheme();

private:
    // Looks up the map and its actions; throws std::runtime_error when one is missing.
    void FindUI();

    engine::InputActionMap* m_UI = nullptr;
    input::Receivers<IUIActions> m_UIActionsCallbackInterfaces;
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
};

}  // namespace game
