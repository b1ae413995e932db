#pragma once
// UIManager: the registry of the game's panels, opened by name. The first request for a name loads
// the panel's template by address (on a later frame), makes it under the main canvas and shows it
// with the request's arguments, then calls the request's callback; later requests show the
// registered panel again. It keeps the stack of open panels that take keyboard and gamepad focus,
// closes the top one on the cancel action when it may close, selects controls and moves the
// selection frame (SelectObj), follows the player's input device and sets the cursor from it. A
// component of the main scene, initialised by the start-up (GM::uiManager). Main thread only.
//
// Requests made while a panel's template is still loading are kept, in order, and each is served
// (Show with its arguments, then its callback) once the panel exists, so no message is lost. A load
// that delivers no panel leaves the name pending for the rest of the scene: later requests for it
// are dropped with an error.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/PlayerInput.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/signal/Event.h"
#include "engine/signal/Lifetime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

namespace game {

class CanvasFixer;
class UIPanelBase;
class UISelectFrame;

// A panel's arguments: any values, read by the panel (a text is a std::string).
using PanelArgs = std::vector<std::any>;

class UIManager : public engine::Component {
public:
    static constexpr bool kUpdates = true;

    enum class InputDeviceType { MouseOrTouch = 0, Keyboard = 1, GamePad = 2 };

    // Called with the shown panel once it is shown; dropped when its owner has died by then.
    using ShowUICallBack = engine::OwnedFn<void(UIPanelBase&)>;
    using VoidInputDeviceFunction = engine::Event<InputDeviceType>;

    // The address pattern of the panel templates: {0} is the panel's name.
    static constexpr const char* kUiPath = "Assets/ABOriginal/UI/Panel/{0}.prefab";

    UIManager() = default;
    // A copy takes the editor data; what it registers and keeps starts empty.

    // The manager set by Init, until it is destroyed.
    static UIManager* instance() { return instance_; }

    engine::RunTime<engine::Handle<engine::ui::Canvas>> canvas;  // GM::mainCanvas, set by Init
    engine::Handle<engine::ui::EventSystem> eventSystem;         // (editor) not used by the manager
    engine::Handle<CanvasFixer> canvasFixer;                     // (editor) initialised by Init
    std::vector<std::string> preLoadPanels;  // (editor) loaded into the asset cache by Init
    // (editor) The asset that holds the four actions below; they are valid while it lives.
    std::shared_ptr<engine::InputActionAsset> actions;
    engine::InputAction* cancelAction =
        nullptr;                              // (editor) read every frame; the scene's input setup enables it
    engine::InputAction* tabLeft = nullptr;   // (editor) no behaviour reads it
    engine::InputAction* tabRight = nullptr;  // (editor) no behaviour reads it
    engine::InputAction* pauseAction = nullptr;  // (editor) enabled by Init; no behaviour is bound to it
    engine::Handle<engine::PlayerInput>
        playerInput;                                 // (editor) enabled by Init; its scheme drives the device
    engine::Handle<engine::SceneObject> loadingObj;  // (editor) the loading indicator of the login service
    // Every panel loaded or loading, by name; an empty handle while its load is pending.
    engine::RunTime<std::map<std::string, engine::Handle<UIPanelBase>>> panelDic;
    // The open panels that take focus; the last is the top.
    engine::RunTime<std::vector<engine::Handle<UIPanelBase>>> selectablePanelStack;
    engine::Handle<UISelectFrame> selectFramePrefab;  // (editor) an inactive frame object of the scene
    engine::RunTime<engine::Handle<UISelectFrame>>
        selectFrame;  // the one live frame, made at the first selection
    // The panel that owns focus: the top of the stack after every push and after every removal that
    // leaves the stack non-empty; it is not cleared when the stack empties.
    engine::RunTime<engine::Handle<UIPanelBase>> currentSelectablePanel;
    VoidInputDeviceFunction OnDeviceChanged;  // with the device, after every change and by Init
    // The device in use; MouseOrTouch at first.
    static InputDeviceType currentInputDevice;
    engine::RunTime<engine::Handle<engine::ui::Selectable>>
        globalLastSelected;  // the control last selected by SelectObj

    void Init();
    // Opens `panelName`; `callback` may be empty.
    void ShowUIPanel(const std::string& panelName, ShowUICallBack callback, PanelArgs args);
    void ShowUIPanel(const std::string& panelName, PanelArgs args = {}) {
        ShowUIPanel(panelName, {}, std::move(args));
    }
    // Starts loading the template of `name` (without the cache); ShowUIPanel's own step.
    void LoadUIPanelAsy(const std::string& name);
    void CloseUIByName(const std::string& panelName);
    // Destroys the named panel and forgets it; a name not registered or still pending is left alone.
    void DestroyUI(const std::string& panelName);
    void ClearAllUI();
    // The registered panel of that name when it exists and is a T, else nullptr.
    template <class T>
    T* GetUIPanel(const std::string& panelName) const;
    void ChangeInput(InputDeviceType inputDeviceType);
    // Refreshes the cursor after the stack changed, on Windows only.
    void OnSelectablePanelStackChange();
    // Takes a closing panel off the stack and hands focus to the panel below.
    void OnPanelClose(UIPanelBase& panel);
    // Selects a control of `panel` and puts the selection frame on it; nullptr clears the selection.
    void SelectObj(engine::ui::Selectable* selectable, UIPanelBase* panel);
    // The application gained (true) or lost focus: regaining it selects the last selected control again.
    void OnApplicationFocus(bool hasFocus);

    // The open panels' names, the one opened first first (the program's summary).
    std::vector<std::string> OpenPanelNames() const;
    // The address of a panel's template.
    static std::string PanelAddress(const std::string& name);
    // Registers a template built in code at the address of the panel `name`.
    static void RegisterPanelTemplate(const std::string& name, void (*build)(engine::SceneObject&));
    // The names of the templates registered in code, the first registered first (the program lists
    // their buttons and fields).
    static const std::vector<std::string>& PanelTemplateNames();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct PendingShow {
        PanelArgs args;
        ShowUICallBack callback;
    };
    void OnLoaded(const std::string& name, std::shared_ptr<engine::Prototype> prefab);
    void OnUserChange(engine::InputUser* user, engine::InputUserChange change);
    void RefreshCursor();
    void PruneStack();

    static UIManager* instance_;
    engine::RunTime<engine::Handle<UIPanelBase>> globleLastSelectedPanel;  // the panel of globalLastSelected
    // The requests waiting for a pending load, in order: their arguments and callbacks.
    engine::RunTime<std::map<std::string, std::vector<PendingShow>>> argsDic;
    // Names whose load delivered no panel: pending for good.
    engine::RunTime<std::vector<std::string>> failedLoads_;
};

template <class T>
T* UIManager::GetUIPanel(const std::string& panelName) const {
    auto it = panelDic.find(panelName);
    if (it == panelDic.end()) return nullptr;
    return dynamic_cast<T*>(it->second.Get());
}

}  // namespace game
