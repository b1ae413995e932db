#pragma once
// Immediate-mode drawing, recorded: drawers registered here draw during Gui::Render, which keeps the
// commands of that pass for whoever shows them (tests read them). Screen pixels, origin top left.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/scene/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
};

struct GuiCommand {
    enum class Kind { Texture, Label };
    Kind kind;
    Rect rect;
    Color color;  // the drawing colour in force
    std::string text;
    std::shared_ptr<const Texture2D> texture;
};

class GuiDrawer {
public:
    virtual ~GuiDrawer() = default;
    virtual void OnGUI() = 0;
};

namespace Gui {
Color color();
void SetColor(Color c);
void DrawTexture(Rect rect, const std::shared_ptr<const Texture2D>& texture);
void Label(Rect rect, std::string text);

void Register(GuiDrawer* drawer);
void Unregister(GuiDrawer* drawer);
// One drawing pass over every registered drawer; the colour starts white.
const std::vector<GuiCommand>& Render();
const std::vector<GuiCommand>& Commands();
}  // namespace Gui

}  // namespace engine
