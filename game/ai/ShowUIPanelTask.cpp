/*
 * Passes the panel's name to one process-wide opener and keeps running until the answer to its
 * latest start arrives.
 */
#include "game/ai/ShowUIPanelTask.h"

#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"

namespace game {

namespace {
// Built at first use, so start-up code can reach it in any order.
ShowUIPanelTask::PanelOpener& Opener() {
    static ShowUIPanelTask::PanelOpener opener;
    return opener;
}
const engine::RegisteredReset kReset{[] { Opener() = nullptr; }};
}  // namespace

void ShowUIPanelTask::SetPanelOpener(PanelOpener opener) {
    Opener() = std::move(opener);
}

void ShowUIPanelTask::OnStart() {
    const PanelOpener& open = Opener();
    if (!open) {
        engine::Log::Error("ShowUIPanelTask: there is no panel manager to open \"" + uipanelName + "\"");
        EndAction();
        return;
    }
    // Started as 1 and again as 2, the task ignores the late answer to 1, since request_ is then
    // 2.
    const std::uint64_t request = ++request_;
    open(uipanelName, {*this, [this, request] {
                           if (request == request_) EndAction();
                       }});
}

}  // namespace game
