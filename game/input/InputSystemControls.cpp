#include "game/input/InputSystemControls.h"

#include <stdexcept>

#include "game/input/ActionWrapper.h"

namespace game {

namespace {
// The asset's data: the "Gaming" map and the control schemes, in the action-asset description format.
constexpr std::string_view kDescription = R"json({
    "name": "InputSystemControls",
    "maps": [
        {
            "name": "Gaming",
            "id": "f8e4ee12-e8c8-4d15-8c2b-70acf9b2d6fb",
            "actions": [
                {
                    "name": "Move",
                    "type": "Value",
                    "id": "e320908a-b48a-456f-b91c-f7f6d0b9d758",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Attack",
                    "type": "Value",
                    "id": "5e15060e-9479-40ce-91b1-f3bc1fde07da",
                    "expectedControlType": "Button",
                    "processors": "Invert",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Rush",
                    "type": "Button",
                    "id": "39363a42-d190-43c7-9858-93881e9b09d1",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "ChangeDay",
                    "type": "Value",
                    "id": "407999c8-692e-4923-879a-a610c891ac13",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Interactive",
                    "type": "Button",
                    "id": "3c40d2a0-a93a-41cc-9814-bffce4c4ae59",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "6663ae0d-4f38-4533-a7fe-6c9fa780fa4e",
                    "path": "<Gamepad>/leftStick",
                    "interactions": "",
                    "processors": "StickDeadzone(min=0.2)",
                    "groups": "GamePad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "8a2fc1e6-9d86-4dd2-ba63-adaafcacea2e",
                    "path": "<Gamepad>/dpad",
                    "interactions": "",
                    "processors": "",
                    "groups": "GamePad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "1ccbab75-c513-465d-901a-4ebe62f99517",
                    "path": "<Gamepad>/rightStick",
                    "interactions": "",
                    "processors": "StickDeadzone(min=0.2)",
                    "groups": "GamePad",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "2D Vector",
                    "id": "69b2a1b6-328b-446a-a9e5-11ed42b3f038",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "7568e00f-73c2-4e7f-8509-9acc5557fef3",
                    "path": "<Keyboard>/w",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "825e21fb-7c45-46de-90c3-be132b369f27",
                    "path": "<Keyboard>/s",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "59b9cd7a-d220-4d78-bbd1-4e9b18ca4c16",
                    "path": "<Keyboard>/a",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "3d6cae43-b5c0-45b3-84cd-00dc863ca37f",
                    "path": "<Keyboard>/d",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "2D Vector",
                    "id": "e3e64407-8f09-47b6-854f-7856db2fa10b",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "8f3dae69-d3db-4ec0-aac8-ba7cf892c628",
                    "path": "<Keyboard>/upArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "51d7168b-ec41-4896-bde9-dbd9227f6abd",
                    "path": "<Keyboard>/downArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "b0bb1c1c-c021-4dd4-b5c6-ec4a56ba1026",
                    "path": "<Keyboard>/leftArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "555d5643-79ae-43e8-9a37-fa2c86b4f1b0",
                    "path": "<Keyboard>/rightArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "84431951-17a1-447b-8483-2387ea26c3b8",
                    "path": "<Gamepad>/buttonWest",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Attack",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "9eca890c-7fc2-4de9-8870-a685347e2072",
                    "path": "<Keyboard>/j",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Attack",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "44fa55c6-ef2f-4839-8d73-6ea92f656e15",
                    "path": "<Keyboard>/k",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Rush",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "668367f0-41ea-4e2e-8807-c636cec62290",
                    "path": "<Gamepad>/buttonSouth",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Rush",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "fa6faf2c-269b-4f04-b0ae-10be61a849f2",
                    "path": "<Keyboard>/space",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "ChangeDay",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "43834763-ca2f-4dce-b6b7-743f59304f68",
                    "path": "<Keyboard>/e",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Interactive",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "2b412e08-7fc8-4b7f-b559-04a1a4dbdb89",
                    "path": "<Gamepad>/buttonEast",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Interactive",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "GamePad",
            "bindingGroup": "GamePad",
            "devices": [
                {
                    "devicePath": "<Gamepad>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Keyboard",
            "bindingGroup": "Keyboard",
            "devices": [
                {
                    "devicePath": "<Keyboard>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "MouseOrTouch",
            "bindingGroup": "MouseOrTouch",
            "devices": [
                {
                    "devicePath": "<Mouse>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        }
    ]
})json";
}  // namespace

std::string_view InputSystemControls::Description() { return kDescription; }

InputSystemControls::InputSystemControls(std::string_view description)
    : ActionAssetWrapper(description) {
    m_Gaming = input::RequireMap(*asset_, "Gaming");
    m_Gaming_Move = input::RequireAction(*m_Gaming, "Move");
    m_Gaming_Attack = input::RequireAction(*m_Gaming, "Attack");
    m_Gaming_Rush = input::RequireAction(*m_Gaming, "Rush");
    m_Gaming_ChangeDay = input::RequireAction(*m_Gaming, "ChangeDay");
    m_Gaming_Interactive = input::RequireAction(*m_Gaming, "Interactive");
}

InputSystemControls::~InputSystemControls() = default;

void InputSystemControls::Dispose() {
    DisposeAsset();
    m_Gaming = nullptr;
    m_Gaming_Move = m_Gaming_Attack = m_Gaming_Rush = m_Gaming_ChangeDay = m_Gaming_Interactive = nullptr;
    m_GamingActionsCallbackInterfaces.clear();
}

const engine::InputControlScheme& InputSystemControls::GamePadScheme() { return Scheme(m_GamePadSchemeIndex, "GamePad"); }
const engine::InputControlScheme& InputSystemControls::KeyboardScheme() {
    return Scheme(m_KeyboardSchemeIndex, "Keyboard");
}
const engine::InputControlScheme& InputSystemControls::MouseOrTouchScheme() {
    return Scheme(m_MouseOrTouchSchemeIndex, "MouseOrTouch");
}

namespace {
using I = InputSystemControls::IGamingActions;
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

void InputSystemControls::GamingActions::RemoveCallbacks(IGamingActions* instance) const {
    input::RemoveCallbacks(m_Wrapper->m_GamingActionsCallbackInterfaces, GamingSubscriptions(*this), instance);
}

void InputSystemControls::GamingActions::SetCallbacks(IGamingActions* instance) const {
    input::SetCallbacks(m_Wrapper->m_GamingActionsCallbackInterfaces, GamingSubscriptions(*this), instance);
}

}  // namespace game
