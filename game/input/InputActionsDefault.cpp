#include "game/input/InputActionsDefault.h"

#include "game/input/ActionWrapper.h"

namespace game {

namespace {
// The asset's data: the "UI" map and the control schemes, in the action-asset description format.
constexpr std::string_view kDescription = R"json({
    "name": "InputActionsDefault",
    "maps": [
        {
            "name": "UI",
            "id": "2783d666-0e5e-4b82-a136-c21b492fdc4c",
            "actions": [
                {
                    "name": "Navigate",
                    "type": "PassThrough",
                    "id": "19df2bb8-d6e3-4c66-b45e-43f6708d3735",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Submit",
                    "type": "Button",
                    "id": "71cdd0ba-c8d6-42e8-8919-b6f791115600",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Cancel",
                    "type": "Button",
                    "id": "ce4926fe-1b7b-4aa3-8470-59edf8cea472",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Point",
                    "type": "PassThrough",
                    "id": "3ed854b4-c8e4-4914-ab9c-943f2445a149",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "Click",
                    "type": "PassThrough",
                    "id": "46931cd9-c07d-4a24-a34e-aaabffe354ea",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "ScrollWheel",
                    "type": "PassThrough",
                    "id": "4de3f699-a599-4ae2-a05f-572c2191890b",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "MiddleClick",
                    "type": "PassThrough",
                    "id": "64c09cb1-2155-4e78-9458-1d914ea046b0",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "RightClick",
                    "type": "PassThrough",
                    "id": "7aae5dba-23a6-4011-91d1-4affdeea88ac",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "TrackedDevicePosition",
                    "type": "PassThrough",
                    "id": "497c16f7-1a35-44eb-b2c2-948cc0fb3023",
                    "expectedControlType": "Vector3",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "TrackedDeviceOrientation",
                    "type": "PassThrough",
                    "id": "eac0c406-f471-4640-970b-f0fcc9851e3d",
                    "expectedControlType": "Quaternion",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "Gamepad",
                    "id": "e453a755-cb19-49aa-98a5-10b6b71969e6",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Navigate",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "1544cc45-3a28-4d04-8443-3b913aeb9e62",
                    "path": "<Gamepad>/leftStick/up",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "up",
                    "id": "da9d5875-da96-4ac0-a7f7-c676717cf4fc",
                    "path": "<Gamepad>/rightStick/up",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "5d016686-625b-485c-9a71-84b20ee743c5",
                    "path": "<Gamepad>/leftStick/down",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "8d61f410-0d44-4354-bf06-0d52e9a411ed",
                    "path": "<Gamepad>/rightStick/down",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "d41a7d48-2f58-4d2d-a1d5-7dc68696037f",
                    "path": "<Gamepad>/leftStick/left",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "aa91e099-465d-4ffe-a3f8-6b526a4ec667",
                    "path": "<Gamepad>/rightStick/left",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "4ce056b5-118d-4350-bf59-a224c9845ddd",
                    "path": "<Gamepad>/leftStick/right",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "82c27990-0152-4353-8bf1-5b3c4de458e5",
                    "path": "<Gamepad>/rightStick/right",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "5188d686-58da-4d50-8103-4a1e2396a2af",
                    "path": "<Gamepad>/dpad",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Gamepad",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "Joystick",
                    "id": "0291846e-bb81-43bd-be1c-59c8a5526b30",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Navigate",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "e7086e66-73ee-4158-af3f-22811e56a6ee",
                    "path": "<Joystick>/stick/up",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "13081dad-4ec4-4655-84eb-b36f38503d5d",
                    "path": "<Joystick>/stick/down",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "5aa3173e-4795-44ab-9129-71f74eef605d",
                    "path": "<Joystick>/stick/left",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "29c2005a-d717-43f3-903f-cc077a3e1b7e",
                    "path": "<Joystick>/stick/right",
                    "interactions": "",
                    "processors": "",
                    "groups": "Joystick",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "Keyboard",
                    "id": "2a39c602-b589-4d27-a88d-0fa4e10a99c2",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Navigate",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "b0c037f9-cce5-4716-a221-be9e12d2f685",
                    "path": "<Keyboard>/w",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "up",
                    "id": "0bc2d1e3-8af1-4707-92c4-ac0571f02e91",
                    "path": "<Keyboard>/upArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "0079b1c4-d321-4bc9-9ac4-0929f5ebfa16",
                    "path": "<Keyboard>/s",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "6f56c167-4d06-4277-a2fc-30fdce4dd10c",
                    "path": "<Keyboard>/downArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "ba5eddee-935c-4880-805c-096bec5f2655",
                    "path": "<Keyboard>/a",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "5a01b697-9005-4d78-ad07-1fb1de49a93d",
                    "path": "<Keyboard>/leftArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "e1065881-59e6-4210-b7cb-3be73bc56902",
                    "path": "<Keyboard>/d",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "bce75cdf-9110-486d-92ff-f2e88c46c3c0",
                    "path": "<Keyboard>/rightArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Navigate",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "",
                    "id": "2df777ee-552a-4058-ba87-d2704eafa640",
                    "path": "*/{Submit}",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Submit",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "9043732a-1ab0-42aa-a49e-48db4f9e685a",
                    "path": "<Keyboard>/space",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Submit",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "7d812c83-78e8-47a1-99c6-eec470a5034d",
                    "path": "<Mouse>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Point",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "80d43917-fa72-4d7e-964b-d990ece9ff08",
                    "path": "<Pen>/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Keyboard&Mouse",
                    "action": "Point",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "c0dea193-8e53-47a3-b305-64efe9692b94",
                    "path": "<Touchscreen>/touch*/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "Touch",
                    "action": "Point",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "3813f5b9-189c-4392-a466-04019b75a890",
                    "path": "<Mouse>/leftButton",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "f9a7f252-baf3-4237-a056-8cb54f262478",
                    "path": "<Pen>/tip",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "970fba1c-ff51-4f32-aaff-bf6652d1016b",
                    "path": "<Touchscreen>/touch*/press",
                    "interactions": "",
                    "processors": "",
                    "groups": "Touch",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "049c07de-5a5c-4e1a-ab44-30112c4a11d3",
                    "path": "<XRController>/trigger",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "Click",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b0cb9469-7f8b-4e47-8e7b-aaabbdac7cc8",
                    "path": "<Mouse>/scroll",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "ScrollWheel",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "8c10ec79-039e-4f01-a17c-89f1a36de135",
                    "path": "<Mouse>/middleButton",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "MiddleClick",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "1ffa8d8c-652b-4813-bf37-4901df327a1f",
                    "path": "<Mouse>/rightButton",
                    "interactions": "",
                    "processors": "",
                    "groups": ";Keyboard&Mouse",
                    "action": "RightClick",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "651b4229-6a20-41b9-90a9-4c395a57bd35",
                    "path": "<XRController>/devicePosition",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "TrackedDevicePosition",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "74b53eb6-757c-44b1-8d4e-35ae957ba586",
                    "path": "<XRController>/deviceRotation",
                    "interactions": "",
                    "processors": "",
                    "groups": "XR",
                    "action": "TrackedDeviceOrientation",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "9717b800-f851-49bb-a46a-8c94e97be884",
                    "path": "*/{Cancel}",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Cancel",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "f92666bd-ab50-4322-b385-b0a4df9ebe99",
                    "path": "<Gamepad>/buttonEast",
                    "interactions": "",
                    "processors": "",
                    "groups": "Gamepad",
                    "action": "Cancel",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "Keyboard&Mouse",
            "bindingGroup": "Keyboard&Mouse",
            "devices": [
                {
                    "devicePath": "<Keyboard>",
                    "isOptional": false,
                    "isOR": false
                },
                {
                    "devicePath": "<Mouse>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Gamepad",
            "bindingGroup": "Gamepad",
            "devices": [
                {
                    "devicePath": "<Gamepad>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Touch",
            "bindingGroup": "Touch",
            "devices": [
                {
                    "devicePath": "<Touchscreen>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "Joystick",
            "bindingGroup": "Joystick",
            "devices": [
                {
                    "devicePath": "<Joystick>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        },
        {
            "name": "XR",
            "bindingGroup": "XR",
            "devices": [
                {
                    "devicePath": "<XRController>",
                    "isOptional": false,
                    "isOR": false
                }
            ]
        }
    ]
})json";
}  // namespace

std::string_view InputActionsDefault::Description() { return kDescription; }

InputActionsDefault::InputActionsDefault(std::string_view description)
    : ActionAssetWrapper(description) {
    m_UI = input::RequireMap(*asset_, "UI");
    m_UI_Navigate = input::RequireAction(*m_UI, "Navigate");
    m_UI_Submit = input::RequireAction(*m_UI, "Submit");
    m_UI_Cancel = input::RequireAction(*m_UI, "Cancel");
    m_UI_Point = input::RequireAction(*m_UI, "Point");
    m_UI_Click = input::RequireAction(*m_UI, "Click");
    m_UI_ScrollWheel = input::RequireAction(*m_UI, "ScrollWheel");
    m_UI_MiddleClick = input::RequireAction(*m_UI, "MiddleClick");
    m_UI_RightClick = input::RequireAction(*m_UI, "RightClick");
    m_UI_TrackedDevicePosition = input::RequireAction(*m_UI, "TrackedDevicePosition");
    m_UI_TrackedDeviceOrientation = input::RequireAction(*m_UI, "TrackedDeviceOrientation");
}

InputActionsDefault::~InputActionsDefault() = default;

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

void InputActionsDefault::UIActions::AddCallbacks(IUIActions* instance) const {
    input::AddCallbacks(m_Wrapper->m_UIActionsCallbackInterfaces, UISubscriptions(*this), instance);
}

void InputActionsDefault::UIActions::RemoveCallbacks(IUIActions* instance) const {
    input::RemoveCallbacks(m_Wrapper->m_UIActionsCallbackInterfaces, UISubscriptions(*this), instance);
}

void InputActionsDefault::UIActions::SetCallbacks(IUIActions* instance) const {
    input::SetCallbacks(m_Wrapper->m_UIActionsCallbackInterfaces, UISubscriptions(*this), instance);
}

}  // namespace game
