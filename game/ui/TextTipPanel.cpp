/*
 * Show takes the message from its arguments and arms one delayed Close; Close, whether the timer
 * or another caller runs it, disarms that timer and starts the closing tween.
 */
#include "game/ui/TextTipPanel.h"

#include "engine/platform/Log.h"

namespace game {
namespace {
// any_cast needs the exact stored type, and a string literal is stored as const char*, so both
// forms are tried.
std::string MessageOf(const PanelArgs& args, const std::string& panel) {
    if (!args.empty()) {
        if (const auto* s = std::any_cast<std::string>(&args.front())) return *s;
        if (const auto* c = std::any_cast<const char*>(&args.front()); c && *c) return *c;
    }
    engine::Log::Error("TextTipPanel: \"" + panel + "\" was shown without a text as its first argument");
    return "";
}
}  // namespace

void TextTipPanel::Show(bool isFirstOpen, const PanelArgs& args) {
    UIPanelBase::Show(isFirstOpen, args);
    const std::string message = MessageOf(args, gameObject().name());
    if (text) text->text = message;
    engine::Log::Info("tip: " + message);
    ShowTween(ShowTweenType::CenterScale);
    // Without this, a message shown 1.5 s after another would close at 2 s instead of 3.5 s.
    if (hide_) hide_->Kill(false);
    hide_ = engine::Tweens::DelayedCall(
        *this, kShowTime, [this] { Close(); }, true);
}

void TextTipPanel::Close() {
    UIPanelBase::Close();
    if (hide_) hide_->Kill(false);
    hide_.reset();
    CloseTween(ShowTweenType::CenterScale, true);
}

}  // namespace game
