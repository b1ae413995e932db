// A scene whose game manager makes what the platform services need, through the game's own start-up
// steps: the save store over the test's data folder, the channel settings, a recording UI and the login
// service. A scene reload (a restore, a logout) builds the same again, as the game's start-up does.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "game/core/GM.h"
#include "game/save/SaveManager.h"
#include "game/services/ChannelConfig.h"
#include "game/services/IServiceUi.h"
#include "game/services/LoginManageEditor.h"
#include "tests/support/game/GameTest.h"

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

class ServicesTest : public testsupport::GameTest {
protected:
    // The game is running: a wipe erases only the save store in use.
    ServicesTest() { engine::Application::SetPlaying(true); }

    // A scene reload (a restore, a logout) builds the same again: the manager with the channel
    // settings and the recording UI, started by the save store and the login service.
    void StartScene() {
        using Step = game::StartupStep;
        StartRun({.steps = {Step::SaveStore, Step::Login, Step::OwnerFlags}}, [this](engine::Scene&) {
            GameTest::gm->channel = channel;
            GameTest::gm->serviceUi = ui;
        });
        Frame();  // the start step
    }

    // The manager of the scene now live (a reload makes a new one).
    game::GM& gm() { return *game::GM::ins; }
    game::LoginManageEditor& login() { return static_cast<game::LoginManageEditor&>(*gm().loginManager); }

    std::shared_ptr<game::ChannelConfig> channel = std::make_shared<game::ChannelConfig>();
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>(rec);
};

}  // namespace servicestest
