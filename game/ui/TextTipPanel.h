#pragma once
// TextTipPanel: the panel "TextTipPanel" of short messages for the player. Its first argument is the
// message (a text); it shows for kShowTime seconds of real time, then fades out and is destroyed. A
// new message while it shows replaces the text and starts the time again. Every message shown is an
// info log line "tip: TEXT".

#include <string>

#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class TextTipPanel : public UIPanelBase {
public:
    static constexpr float kShowTime = 2;  // seconds of real time

    TextTipPanel() = default;

    engine::Handle<engine::ui::Text> text;  // (editor) the message

    void Show(bool isFirstOpen, const PanelArgs& args) override;
    void Close() override;

private:
    engine::RunTime<engine::TweenPtr> hide_;  // the close when the time is up
};

}  // namespace game
