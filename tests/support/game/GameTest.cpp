#include "tests/support/game/GameTest.h"

#include <memory>

#include "engine/assets/AssetRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/PlayerActor.h"
#include "game/actors/ToolObject.h"
#include "game/core/Mutilang.h"
#include "game/save/SaveManager.h"

namespace testsupport {

engine::Scene& GameTest::StartRun(const GameRun& run, const std::function<void(engine::Scene&)>& level) {
    game::SaveManager::Reset();
    game::Mutilang::ClearCache();
    gameUi = {};
    // By value: a reload of the scene (a restore, a logout) builds it again after this call returns.
    return LoadScene([this, run, level](engine::Scene& s) {
        gm = &s.CreateObject("GM").AddComponent<game::GM>();
        gm->boot = std::make_shared<game::StartupBoot>(run.steps, run.seed);
        if (run.interface) gameUi = game::BuildInterface(s, *gm, {.handFed = true});
        if (level) level(s);
    });
}

void GameTest::RegisterEmptyEquipmentTemplate() {
    engine::Assets::Register(game::PlayerActor::kEmptyTemplate,
                             engine::Prototype::Make("ToolObject", [](engine::SceneObject& o) {
                                 o.AddComponent<game::ToolObject>();
                             }));
}

void GameTest::TapOn(const engine::Component& widget) {
    const engine::Vector3 at = widget.gameObject().GetComponent<engine::ui::RectTransform>()->WorldCenter();
    gameUi.feed->Tap({at.x, at.y});
    Frame();
}

void GameTest::PressKey(engine::Key key) {
    engine::Keyboard::current()->key(key).Press();
    Frame();
    engine::Keyboard::current()->key(key).Release();
    Frame();
}

}  // namespace testsupport
