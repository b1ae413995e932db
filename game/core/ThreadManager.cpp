#include "game/core/ThreadManager.h"

#include <exception>

#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"

namespace game {

ThreadManager* ThreadManager::instance_ = nullptr;
std::function<void(const std::string&, const std::string&)> ThreadManager::showPanel;
std::function<void(const std::string&, const std::string&)> ThreadManager::sendEvent;

namespace {
// Our traces carry the exception's type and text; these are the frames of the dispatcher itself.
constexpr const char* kWalkFrame = "at ThreadManager.Update() [list walk]\n";
constexpr const char* kStepFrame = "at ThreadManager.Update() [per-frame step]\n";

const engine::RegisteredReset kReset{[] {
    ThreadManager::showPanel = nullptr;
    ThreadManager::sendEvent = nullptr;
}};

void EraseAll(std::string& text, const std::string& piece) {
    std::size_t pos;
    while ((pos = text.find(piece)) != std::string::npos) text.erase(pos, piece.size());
}
}  // namespace

std::string ThreadManager::DisplayText(std::string trace) {
    EraseAll(trace, kWalkFrame);
    EraseAll(trace, kStepFrame);
    for (const char* piece : {"x", "0", "()", "[", "]", ":", "in", "at", "<", ">"}) EraseAll(trace, piece);
    return trace;
}

void ThreadManager::Update() {
    if (functionList.empty()) return;
    std::string trace;
    try {
        for (std::size_t i = 0; i < functionList.size(); ++i) {
            // A copy: a callback may queue more and move the list.
            std::function<void()> f = functionList[i];
            if (f) f();
        }
        functionList.clear();
        return;
    } catch (const std::exception& ex) {
        trace = std::string("exception: ") + ex.what() + "\n";
    } catch (...) {
        trace = "unknown exception\n";
    }
    functionList.clear();
    trace += kWalkFrame;
    trace += kStepFrame;
    engine::Log::Error(trace);
    const std::string display = DisplayText(trace);
    if (showPanel) showPanel("TextTipPanel", display);
    if (sendEvent) sendEvent("error2", display);
}

}  // namespace game
