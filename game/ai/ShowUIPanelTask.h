#pragma once
// ShowUIPanelTask: opens the panel `uipanelName` with no arguments and runs until it is shown. It needs
// no enemy and can stand in any tree. The panels are the panel manager's: the program hands the task
// the manager's opening (SetPanelOpener); without one the request is logged and the task ends.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ai/Task.h"
#include "engine/signal/Lifetime.h"

namespace game {

class ShowUIPanelTask : public engine::ActionTask {
public:
    // Opens `panel` with no arguments and calls `shown` once it is shown (never once its owner died).
    using PanelOpener = std::function<void(const std::string& panel, engine::OwnedFn<void()> shown)>;

    std::string uipanelName;

    void DeclareParameters(engine::TaskParameters& p) override { p.Add("uipanelName", uipanelName); }

    // Set by the program once its panel manager exists; the reset registry clears it.
    static void SetPanelOpener(PanelOpener opener);

protected:
    void OnStart() override;

private:
    std::uint64_t request_ = 0;  // numbers the starts: a late answer to an earlier one ends nothing
};

}  // namespace game
