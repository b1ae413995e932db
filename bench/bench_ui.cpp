// Opening and closing a panel with a list of 200 entries (the load, the entries cloned from the
// template's first one, the layout, the show animation to its end, the close animation and the
// destruction) against cloning the same 200 entries bare and destroying them; and a frame with that
// panel open and nothing changing.

#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"
#include "game/startup/Interface.h"
#include "game/startup/Startup.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/CommonUIItem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanelBase.h"

namespace {

constexpr int kEntries = 200;
// The animations advance by this simulated step and not by the clock, so the number of frames per
// panel does not depend on the machine's speed.
constexpr float kFrame = 1.0f / 60;

using engine::SceneObject;
using engine::ui::RectTransform;

// A list panel as the game's panels are: it fills its list when shown and grows in, and fades out
// and is destroyed when closed.
class ListPanel : public game::UIPanelBase {
public:
    ListPanel() = default;
    // Written by hand, so a field added to the panel must be added here too, or copies will start
    // without it.
    ListPanel(const ListPanel& other) : UIPanelBase(other), first(other.first), list(other.list) {}

    engine::Handle<game::CommonUIItem> first;  // the template entry
    engine::Handle<RectTransform> list;

    // The list starts with the template entry at index 0, so the loop reuses that one and asks the
    // helper for the rest. Each entry needs at least one label, which BuildEntry provides.
    void Show(bool isFirstOpen, const game::PanelArgs& args) override {
        UIPanelBase::Show(isFirstOpen, args);
        std::vector<game::CommonUIItem*> entries{first.Get()};
        for (int i = 0; i < kEntries; ++i) {
            game::CommonUIItem* entry = game::Expand::GetOrCreatUIItem(entries, i);
            entry->id = i;
            entry->tmps.front()->text = "entry " + std::to_string(i);
        }
        // Has to follow the loop, so that the layout covers all the rows before the animation
        // starts.
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
        ShowTween(ShowTweenType::CenterScale);
    }
    // Only starts the closing animation; the panel goes away in later frames, which the benchmark
    // steps through.
    void Close() override {
        UIPanelBase::Close();
        CloseTween(ShowTweenType::CenterScale, true);
    }
};

RectTransform& Box(SceneObject& parent, const char* name, engine::Vector2 size) {
    SceneObject& o = parent.scene().CreateObject(name, &parent.transform());
    RectTransform& rt = RectTransform::Of(o);
    rt.SetSizeDelta(size);
    return rt;
}

// A row: an image with a button and a label.
void BuildEntry(SceneObject& entryObject) {
    // The panel's template and the bare row are both built here, so the two benchmarks clone the
    // same components. A change to the row therefore affects both sides of the ratio.
    entryObject.AddComponent<engine::ui::Image>();
    auto& entry = entryObject.AddComponent<game::CommonUIItem>();
    auto& button = entryObject.AddComponent<game::ButtonEx>();
    entry.button = &button;
    auto& label = Box(entryObject, "text", {500, 60}).gameObject().AddComponent<engine::ui::Text>();
    entry.tmps.emplace_back(&label);
    button.text = &label;
}

// Set by LoadUiScene and released by Finish; the asset registry is given the same pointer.
std::shared_ptr<engine::Prototype> listTemplate;

void BuildScene(engine::Scene& s) {
    auto& gm = s.CreateObject("GM").AddComponent<game::GM>();
    game::BuildInterface(s, gm, {.handFed = true});
    // A live row, the source of the bare cloning.
    SceneObject& row = s.CreateObject("row", &gm.mainCanvas->transform());
    RectTransform::Of(row).SetSizeDelta({600, 80});
    BuildEntry(row);
}

game::UIManager& LoadUiScene() {
    engine::Engine::Reset();
    engine::Screen::SetResolution(1920, 1080, false);
    listTemplate = engine::Prototype::Make("ListPanel", [](SceneObject& root) {
        RectTransform& rt = RectTransform::Of(root);
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({});
        auto& panel = root.AddComponent<ListPanel>();
        panel.isTopPanel = true;
        RectTransform& content = Box(root, "contentForTween", {800, 900});
        panel.contentForTween = &content;
        panel.canvasGroupForTween = &content.gameObject().AddComponent<engine::ui::CanvasGroup>();
        RectTransform& list = Box(content.gameObject(), "list", {600, 0});
        auto& column = list.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
        column.spacing = 4;
        column.childForceExpandHeight = false;
        list.gameObject().AddComponent<engine::ui::ContentSizeFitter>().verticalFit =
            engine::ui::ContentSizeFitter::FitMode::PreferredSize;
        panel.list = &list;
        SceneObject& entry = Box(list.gameObject(), "entry", {600, 80}).gameObject();
        BuildEntry(entry);
        panel.first = entry.GetComponent<game::CommonUIItem>();
    });
    engine::Assets::Register<engine::Prototype>(game::UIManager::PanelAddress("ListPanel"), listTemplate);
    engine::SceneManager::Register(0, "bench", BuildScene);
    engine::SceneManager::LoadNow(0);
    game::RunStartup(*game::GM::ins, {game::StartupStep::AssetsAndPanels});
    game::UIManager& manager = *game::GM::ins->uiManager;
    engine::Engine::Step(kFrame);
    return manager;
}

void Finish() {
    listTemplate.reset();
    engine::Engine::Reset();
}

void BM_PanelOpenClose(benchmark::State& state) {
    game::UIManager& manager = LoadUiScene();
    for (auto _ : state) {
        manager.ShowUIPanel("ListPanel");
        engine::Engine::Step(kFrame);  // the template arrives and the panel is shown
        // Looked up anew each round, since every round makes and destroys its own panel.
        auto* panel = manager.GetUIPanel<ListPanel>("ListPanel");
        while (panel->isAniming) engine::Engine::Step(kFrame);
        // From here on the panel is asked for by name and the pointer is left alone, because the
        // object is destroyed while the frames run.
        panel->Close();
        while (manager.GetUIPanel<ListPanel>("ListPanel")) engine::Engine::Step(kFrame);
        engine::Engine::Step(kFrame);  // the destroyed panel is freed
    }
    // Counting entries and not panels gives a rate per row, comparable with the bare cloning.
    state.SetItemsProcessed(state.iterations() * kEntries);
    Finish();
}
BENCHMARK(BM_PanelOpenClose)->Name("panel_open_close");

// Frames with the panel open and shown to its end, while nothing changes.
void BM_IdlePanelFrame(benchmark::State& state) {
    game::UIManager& manager = LoadUiScene();
    manager.ShowUIPanel("ListPanel");
    engine::Engine::Step(kFrame);
    auto* panel = manager.GetUIPanel<ListPanel>("ListPanel");
    while (panel->isAniming) engine::Engine::Step(kFrame);
    engine::Engine::StepFrames(10, kFrame);
    for (auto _ : state) engine::Engine::Step(kFrame);
    state.SetItemsProcessed(state.iterations());
    Finish();
}
BENCHMARK(BM_IdlePanelFrame)->Name("idle_panel_frame");

// The same rows cloned under one parent, then destroyed and freed.
void BM_CloneBare(benchmark::State& state) {
    // The same scene as for the panel, so both rows run with the same canvas, manager and event
    // system in place.
    LoadUiScene();
    engine::Scene& scene = *engine::SceneManager::Active();
    SceneObject& row = *scene.Find("row");
    SceneObject& canvas = *scene.Find("Canvas");
    for (auto _ : state) {
        // Only this parent is destroyed each round, so the references to the source row and the
        // canvas stay valid through the loop.
        SceneObject& parent = scene.CreateObject("rows", &canvas.transform());
        for (int i = 0; i < kEntries; ++i) scene.Instantiate(row, &parent.transform());
        // Destroying the parent takes its 200 rows with it. The frame that follows is timed as
        // well, as it is for the panel.
        scene.Destroy(parent);
        engine::Engine::Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
    Finish();
}
BENCHMARK(BM_CloneBare)->Name("clone_bare");

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(
        argc, argv,
        {{"open and close a panel of 200 entries / clone the 200 entries bare", "panel_open_close",
          "clone_bare", "at most 3x"}},
        {{"an idle frame with an open 200-entry panel", "idle_panel_frame", "at most 20000 ns (0.02 ms)"}});
}
