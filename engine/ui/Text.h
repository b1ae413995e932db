#pragma once
// Text: a label. Its size follows a fixed measure, the same on every machine: each code point is
// 0.5 x fontSize wide when it is ASCII and 1 x fontSize otherwise, and a line is 1.2 x fontSize high.
// "\n" starts a new line ("\r" takes no room). With word wrapping on, a line also breaks before the
// code point that would make it wider than the text's rectangle (a code point wider than the
// rectangle gets a line of its own). An empty text measures 0 x 0.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace TextMeasure {
constexpr float kAsciiWidth = 0.5f;
constexpr float kOtherWidth = 1.0f;
constexpr float kLineHeight = 1.2f;
// The widths of the lines of `text`; wrapWidth <= 0 breaks at "\n" only.
std::vector<float> LineWidths(std::string_view text, float fontSize, float wrapWidth = 0);
float Width(std::string_view text, float fontSize);
float Height(std::string_view text, float fontSize, float wrapWidth = 0);
}  // namespace TextMeasure

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    bool enableWordWrapping = true;

    // The width of the widest line, unwrapped.
    float preferredWidth() const;
    // The height of every line, wrapped at the rectangle's current width when wrapping is on.
    float preferredHeight() const;

    // Whether the text, its size or its wrapping changed since the last call (the canvases' frame
    // step asks, so that a text set directly is laid out anew).
    bool NoteLayoutInputs();

private:
    float WrapWidth() const;

    std::string seenText_;
    float seenFontSize_ = 0;
    bool seenWrapping_ = false;
    bool seen_ = false;
};

}  // namespace engine::ui
