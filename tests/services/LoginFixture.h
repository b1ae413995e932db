// A scene whose game manager makes what the platform services need: the save store over the test's
// data folder, the channel settings, a recording UI and the login service. A scene reload (a restore,
// a logout) builds the same again, as the game's start-up does.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "game/core/GM.h"
#include "game/save/SaveManager.h"
#include "game/services/ChannelConfig.h"
#include "game/services/IServiceUi.h"
#include "game/services/LoginManageEditor.h"
#include "tests/support/TestWorld.h"

namespace servicestest {

// Records panels as "panel NAME[:ARG,...]" and the loading indicator as "loading on" / "loading off".
class RecordingUi final : public game::IServiceUi {
public:
    explicit RecordingUi(testsupport::Recorder& rec) : rec_(rec) {}
    void ShowUIPanel(const std::string& name, const std::vector<std::string>& args) override {
        std::string what = "panel " + name;
        for (std::size_t i = 0; i < args.size(); ++i) what += (i == 0 ? ":" : ",") + args[i];
        rec_.Add(what);
    }
    void SetLoadingShown(bool shown) override {
        loading = shown;
        rec_.Add(shown ? "loading on" : "loading off");
    }
    bool loading = false;

private:
    testsupport::Recorder& rec_;
};

class ServicesBoot final : public game::GameBoot {
public:
    ServicesBoot(std::shared_ptr<game::ChannelConfig> channel, std::shared_ptr<RecordingUi> ui)
        : channel_(std::move(channel)), ui_(std::move(ui)) {}
    void Awake(game::GM& gm) override {
        game::SaveManager::Init();
        gm.channel = channel_;
        gm.serviceUi = ui_;
        gm.loginManager = std::make_shared<game::LoginManageEditor>();
        gm.loginManager->Init();
    }
    void StartGame(game::GM& gm) override { gm.ChangeGameState(game::GameState::Gaming); }

private:
    std::shared_ptr<game::ChannelConfig> channel_;
    std::shared_ptr<RecordingUi> ui_;
};

class ServicesTest : public testsupport::EngineTest {
protected:
    // The game is running: a wipe erases only the save store in use.
    ServicesTest() { engine::Application::SetPlaying(true); }

    void StartScene() {
        LoadScene([this](engine::Scene& s) {
            auto& gm = s.CreateObject("GM").AddComponent<game::GM>();
            gm.hideHud = std::make_unique<game::MultiBool>();
            gm.hideInputCanvas = std::make_unique<game::MultiBool>();
            gm.boot = std::make_shared<ServicesBoot>(channel, ui);
        });
        Frame();  // the start step
    }

    game::GM& gm() { return *game::GM::ins; }
    game::LoginManageEditor& login() { return static_cast<game::LoginManageEditor&>(*gm().loginManager); }

    std::shared_ptr<game::ChannelConfig> channel = std::make_shared<game::ChannelConfig>();
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>(rec);
};

}  // namespace servicestest
