/*
 * Loads, shows and destroys panels by name, and keeps selection, cursor and input device in step
 * with them. A first request for a name queues in argsDic and starts a load; OnLoaded makes the
 * panel under the canvas and serves the queue in order, and later requests go straight to the live
 * panel. selectablePanelStack holds the panels that take selection, the top one last; its changes
 * drive the cursor and which control is selected. Init must run before panels are shown, since it
 * sets the canvas they are made under.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "game/core/AssetsManager.h"
#include "game/core/GM.h"
#include "game/core/ThreadManager.h"
#include "game/ui/CanvasFixer.h"
#include "game/ui/UIPanelBase.h"
#include "game/ui/UISelectFrame.h"

namespace game {

UIManager* UIManager::instance_ = nullptr;
UIManager::InputDeviceType UIManager::currentInputDevice = UIManager::InputDeviceType::MouseOrTouch;

namespace {
const engine::RegisteredReset kReset{
    [] { UIManager::currentInputDevice = UIManager::InputDeviceType::MouseOrTouch; }};

std::vector<std::string>& TemplateNames() {
    // A static inside the function is built on first use, so a template can be registered even
    // while other globals are still being initialised.
    static std::vector<std::string> names;
    return names;
}
}  // namespace

std::string UIManager::PanelAddress(const std::string& name) {
    std::string address = kUiPath;
    // The three characters of the placeholder give way to the name. kUiPath must contain it,
    // otherwise replace throws std::out_of_range.
    address.replace(address.find("{0}"), 3, name);
    return address;
}

void UIManager::RegisterPanelTemplate(const std::string& name, void (*build)(engine::SceneObject&)) {
    engine::Assets::Register<engine::Prototype>(PanelAddress(name), engine::Prototype::Make(name, build));
    // A name registered again is listed only once.
    if (std::find(TemplateNames().begin(), TemplateNames().end(), name) == TemplateNames().end())
        TemplateNames().push_back(name);
}

const std::vector<std::string>& UIManager::PanelTemplateNames() {
    return TemplateNames();
}

void UIManager::Init() {
    instance_ = this;
    canvas = GM::ins ? GM::ins->mainCanvas : engine::Handle<engine::ui::Canvas>();
    if (canvasFixer) canvasFixer->Init();
    for (const std::string& name : preLoadPanels)
        AssetsManager::LoadAssets<engine::Prototype>(*this, PanelAddress(name), nullptr, true);
    if (playerInput) playerInput->SetEnabled(true);
    engine::InputUser::onChange().Add(*this, [this](engine::InputUser* user, engine::InputUserChange change,
                                                    engine::InputDevice*) { OnUserChange(user, change); });
    if (pauseAction) pauseAction->Enable();
    // ChangeInput stays silent when the device is unchanged, so listeners learn the starting
    // device from this call.
    OnDeviceChanged.Raise(currentInputDevice);
    // The tweens have no global time scale to set back: each runs at the rate of its own clock.

    // The dispatcher's failure tip reaches the tip panel of whichever manager is live.
    ThreadManager::showPanel = [](const std::string& panel, const std::string& arg) {
        if (UIManager* manager = instance()) manager->ShowUIPanel(panel, PanelArgs{arg});
    };
}

void UIManager::OnDestroy() {
    // A newer manager may already have taken the slot in its own Init; it must not be cleared by
    // the older one going away.
    if (instance_ == this) instance_ = nullptr;
}

// A live panel is shown at once. A null entry in panelDic can mean three things, told apart below:
// requests waiting in argsDic mean the load is still pending, a name in failedLoads_ means it
// failed, and neither means the panel was destroyed elsewhere and has to be loaded again.
void UIManager::ShowUIPanel(const std::string& panelName, ShowUICallBack callback, PanelArgs args) {
    auto it = panelDic.find(panelName);
    if (it != panelDic.end()) {
        if (UIPanelBase* panel = it->second.Get()) {
            panel->Show(false, args);
            // Show may have ended the panel, in which case the callback is not run.
            if (panel->IsAlive()) callback(*panel);
            return;
        }
        if (auto waiting = argsDic.find(panelName); waiting != argsDic.end()) {
            waiting->second.push_back({std::move(args), std::move(callback)});
            return;
        }
        if (std::find(failedLoads_.begin(), failedLoads_.end(), panelName) != failedLoads_.end()) {
            engine::Log::Error("UIManager: the panel \"" + panelName +
                               "\" did not load; the request is dropped");
            return;
        }
        // Destroyed without the manager (a scene change under way): made anew.
        panelDic.erase(it);
    }
    panelDic[panelName] = nullptr;
    // Queued before the load starts, so OnLoaded finds the request however soon the load ends.
    argsDic[panelName].push_back({std::move(args), std::move(callback)});
    LoadUIPanelAsy(panelName);
}

void UIManager::LoadUIPanelAsy(const std::string& name) {
    AssetsManager::LoadAssets<engine::Prototype>(
        *this, PanelAddress(name),
        [this, name](std::shared_ptr<engine::Prototype> prefab) { OnLoaded(name, prefab); }, false);
}

void UIManager::OnLoaded(const std::string& name, std::shared_ptr<engine::Prototype> prefab) {
    if (!canvas) return;  // nothing to make it under: the name stays pending
    auto fail = [&](const std::string& why) {
        const auto waiting = argsDic.find(name);
        const std::size_t dropped = waiting == argsDic.end() ? 0 : waiting->second.size();
        argsDic.erase(name);
        // The null entry in panelDic stays as well, so later requests for this name reach the
        // failure check in ShowUIPanel instead of starting another load.
        failedLoads_.push_back(name);
        engine::Log::Error("UIManager: the panel \"" + name + "\" " + why + "; " + std::to_string(dropped) +
                           " requests for it are dropped");
    };
    if (!prefab) return fail("did not load from \"" + PanelAddress(name) + "\"");
    engine::SceneObject& copy = scene().Instantiate(prefab->Root(), &canvas->transform());
    // The copy takes the template's own name, so the comparison below tests the template and not
    // whatever name cloning gave.
    copy.SetName(prefab->Root().name());
    UIPanelBase* panel = copy.GetComponent<UIPanelBase>();
    if (!panel) {
        scene().Destroy(copy);
        return fail("has no panel component on the root of its template");
    }
    if (copy.name() != name) {
        // Keyed by the name asked for, so its requests are served and its close finds it.
        engine::Log::Error("UIManager: the template at \"" + PanelAddress(name) + "\" is named \"" +
                           copy.name() + "\"; it is registered as \"" + name + "\"");
        copy.SetName(name);
    }
    // The panel is entered and its queue taken out before any Show runs, so a Show or callback
    // that asks for the same name reaches the live panel and does not alter the list being walked.
    panelDic[name] = panel;
    std::vector<PendingShow> requests = std::move(argsDic[name]);
    argsDic.erase(name);
    const engine::Handle<UIPanelBase> live(panel);
    bool first = true;
    for (PendingShow& request : requests) {
        // A Show or callback may destroy the panel; the remaining requests are then dropped. Of
        // three requests served in full, the first gets isFirstOpen true and the other two false.
        if (!live) break;
        panel->Show(first, request.args);
        first = false;
        if (live) request.callback(*panel);
    }
}

void UIManager::CloseUIByName(const std::string& panelName) {
    auto it = panelDic.find(panelName);
    if (it == panelDic.end()) return;
    if (UIPanelBase* panel = it->second.Get()) panel->Close();
}

void UIManager::DestroyUI(const std::string& panelName) {
    auto it = panelDic.find(panelName);
    if (it == panelDic.end()) return;
    UIPanelBase* panel = it->second.Get();
    // A name still loading or failed has no panel yet; its entry is kept, so ClearAllUI does not
    // cancel pending loads.
    if (!panel) return;
    // The frame hangs under the selected control: taken off first, it is not destroyed with the panel.
    if (UISelectFrame* frame = selectFrame.Get();
        frame && (frame->panel == panel || frame->transform().IsChildOf(panel->transform())))
        frame->UnSelect();
    scene().Destroy(panel->gameObject());
    panelDic.erase(it);
    PruneStack();
}

void UIManager::ClearAllUI() {
    // Names are copied first because DestroyUI erases from panelDic, which would invalidate the
    // iterator of a loop over it.
    std::vector<std::string> names;
    for (const auto& [name, panel] : panelDic) names.push_back(name);
    for (const std::string& name : names) DestroyUI(name);
}

void UIManager::ChangeInput(InputDeviceType inputDeviceType) {
    if (inputDeviceType == currentInputDevice) return;
    // Stored before the calls below, as RefreshCursor reads it. Unlike a change of the stack, a
    // change of device refreshes the cursor on every platform.
    currentInputDevice = inputDeviceType;
    RefreshCursor();
    OnDeviceChanged.Raise(currentInputDevice);
}

void UIManager::OnUserChange(engine::InputUser* user, engine::InputUserChange change) {
    if (change != engine::InputUserChange::ControlSchemeChanged || !user || !user->controlScheme()) return;
    const std::string& scheme = user->controlScheme()->name;
    // Names must match exactly; a scheme with any other name leaves the current device as it is.
    if (scheme == "GamePad")
        ChangeInput(InputDeviceType::GamePad);
    else if (scheme == "Keyboard")
        ChangeInput(InputDeviceType::Keyboard);
    else if (scheme == "MouseOrTouch")
        ChangeInput(InputDeviceType::MouseOrTouch);
}

void UIManager::RefreshCursor() {
    // Dead panels are removed first, or one destroyed without closing would keep the cursor
    // visible.
    PruneStack();
    if (selectablePanelStack.empty() || currentInputDevice != InputDeviceType::MouseOrTouch) {
        engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
        engine::Cursor::SetVisible(false);
    } else {
        engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
        engine::Cursor::SetVisible(true);
    }
    // Comes last so that in the Windows editor the cursor stays free and visible whatever was
    // chosen above.
    if (engine::Application::Platform() == engine::RuntimePlatform::WindowsEditor) {
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
        engine::Cursor::SetVisible(true);
    }
}

void UIManager::OnSelectablePanelStackChange() {
    if (GM::ins && GM::ins->IsWindows()) RefreshCursor();
}

void UIManager::PruneStack() {
    std::erase_if(selectablePanelStack, [](const engine::Handle<UIPanelBase>& p) { return !p; });
}

// Works for a panel anywhere in the stack, and does nothing for one that is not in it. With two
// panels stacked, closing the upper one makes the lower one current and selects the control it
// remembered.
void UIManager::OnPanelClose(UIPanelBase& panel) {
    auto it = std::find(selectablePanelStack.begin(), selectablePanelStack.end(),
                        engine::Handle<UIPanelBase>(&panel));
    if (it == selectablePanelStack.end()) return;
    panel.currentSelectableObject = nullptr;
    selectablePanelStack.erase(it);
    PruneStack();
    if (!selectablePanelStack.empty()) {
        // Not null, because the stack was pruned just above.
        UIPanelBase* top = selectablePanelStack.back().Get();
        // When the stack runs empty, currentSelectablePanel keeps its old value; Update therefore
        // checks the stack before using it.
        currentSelectablePanel = top;
        if (top->currentSelectableObject) SelectObj(top->currentSelectableObject.Get(), top);
    }
    OnSelectablePanelStackChange();
}

void UIManager::SelectObj(engine::ui::Selectable* selectable, UIPanelBase* panel) {
    // The frame is made on first need, and again if the previous one has been destroyed.
    if (!selectFrame && selectFramePrefab) {
        UISelectFrame& prefab = *selectFramePrefab;
        engine::SceneObject& copy = scene().Instantiate(prefab.gameObject(), prefab.transform().Parent());
        copy.SetActive(true);
        selectFrame = copy.GetComponent<UISelectFrame>();
        if (selectFrame) selectFrame->Init();
    }
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    // Asked from a select handler, the control is being selected already.
    const bool canSelect = events && !events->alreadySelecting();
    if (selectable) {
        // Remembered even when there is no event system to select with, so OnApplicationFocus can
        // select it again later.
        globalLastSelected = selectable;
        globleLastSelectedPanel = panel;
        // A control that is already selected is not selected a second time.
        if (canSelect && events->currentSelectedGameObject() != &selectable->gameObject())
            events->SetSelectedGameObject(&selectable->gameObject());
        if (selectFrame) selectFrame->Set(selectable, panel);
    } else {
        globalLastSelected = nullptr;
        globleLastSelectedPanel = nullptr;
        if (canSelect) events->SetSelectedGameObject(nullptr);
        if (selectFrame) selectFrame->UnSelect();
    }
}

void UIManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && globalLastSelected) SelectObj(globalLastSelected.Get(), globleLastSelectedPanel.Get());
}

void UIManager::Update() {
    if (!cancelAction || !cancelAction->triggered()) return;
    PruneStack();
    if (selectablePanelStack.empty()) return;
    // Only the current panel is asked: if its canClose is false, the press is ignored and not
    // handed to a panel below.
    if (UIPanelBase* top = currentSelectablePanel.Get(); top && top->canClose) top->Close();
}

std::vector<std::string> UIManager::OpenPanelNames() const {
    std::vector<const UIPanelBase*> open;
    for (const auto& [name, handle] : panelDic)
        if (const UIPanelBase* panel = handle.Get(); panel && panel->IsOpen()) open.push_back(panel);
    // Earliest opened first, by ascending OpenedOrder.
    std::sort(open.begin(), open.end(),
              [](const UIPanelBase* a, const UIPanelBase* b) { return a->OpenedOrder() < b->OpenedOrder(); });
    std::vector<std::string> names;
    for (const UIPanelBase* panel : open) names.push_back(panel->gameObject().name());
    return names;
}

}  // namespace game
