#include "engine/gui/Gui.h"

#include <algorithm>

#include "engine/platform/ResetRegistry.h"

namespace engine::Gui {
namespace {
struct State {
    Color color = Color::White();
    std::vector<GuiDrawer*> drawers;
    std::vector<GuiCommand> commands;
};
// Never destroyed: drawers of scenes torn down at exit still unregister from it.
State& S() {
    static auto* s = new State;
    return *s;
}
// Drawers leave with their objects; what the last render drew does not outlive a test.
const RegisteredReset kReset{[] {
    S().commands.clear();
    S().color = Color::White();
}};
}  // namespace

Color color() {
    return S().color;
}
void SetColor(Color c) {
    S().color = c;
}

void DrawTexture(Rect rect, const std::shared_ptr<const Texture2D>& texture) {
    S().commands.push_back({GuiCommand::Kind::Texture, rect, S().color, {}, texture});
}

void Label(Rect rect, std::string text) {
    S().commands.push_back({GuiCommand::Kind::Label, rect, S().color, std::move(text), nullptr});
}

void Register(GuiDrawer* drawer) {
    auto& d = S().drawers;
    if (std::find(d.begin(), d.end(), drawer) == d.end()) d.push_back(drawer);
}

void Unregister(GuiDrawer* drawer) {
    std::erase(S().drawers, drawer);
}

const std::vector<GuiCommand>& Render() {
    auto& s = S();
    s.commands.clear();
    const auto drawers = s.drawers;
    for (GuiDrawer* d : drawers) {
        if (std::find(s.drawers.begin(), s.drawers.end(), d) == s.drawers.end()) continue;
        s.color = Color::White();
        d->OnGUI();
    }
    s.color = Color::White();
    return s.commands;
}

const std::vector<GuiCommand>& Commands() {
    return S().commands;
}

}  // namespace engine::Gui
