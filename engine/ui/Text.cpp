/*
 * Both preferred sizes come from one walk over the text in LineWidths: the width is its largest
 * entry, the height its entry count times the line height. Nothing measured is kept, so each call
 * walks the text again. NoteLayoutInputs compares against its own copies and takes no part in
 * measuring.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace TextMeasure {

std::vector<float> LineWidths(std::string_view text, float fontSize, float wrapWidth) {
    std::vector<float> lines;
    if (text.empty()) return lines;
    // A small allowance, so a line that fits exactly is not broken by rounding.
    const float limit = wrapWidth + wrapWidth * 1e-5f;
    float line = 0;
    bool lineHasGlyph = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = utf8::Next(text, pos);
        if (cp == U'\n') {
            lines.push_back(line);
            line = 0;
            lineHasGlyph = false;
            continue;
        }
        if (cp == U'\r') continue;
        const float w = (cp < 0x80 ? kAsciiWidth : kOtherWidth) * fontSize;
        // Without lineHasGlyph, a first code point wider than the limit would leave an empty line
        // above it. At size 10 and width 12, "abc" gives 10 and 5.
        if (wrapWidth > 0 && lineHasGlyph && line + w > limit) {
            lines.push_back(line);
            line = 0;
        }
        line += w;
        lineHasGlyph = true;
    }
    // Also runs after a final "\n", so "a\n" counts as two lines.
    lines.push_back(line);
    return lines;
}

float Width(std::string_view text, float fontSize) {
    const auto lines = LineWidths(text, fontSize);
    return lines.empty() ? 0.0f : *std::max_element(lines.begin(), lines.end());
}

float Height(std::string_view text, float fontSize, float wrapWidth) {
    return static_cast<float>(LineWidths(text, fontSize, wrapWidth).size()) * kLineHeight * fontSize;
}

}  // namespace TextMeasure

float Text::WrapWidth() const {
    // Zero turns wrapping off in LineWidths, as does a missing rectangle.
    if (!enableWordWrapping) return 0;
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->size().x : 0.0f;
}

bool Text::NoteLayoutInputs() {
    // seen_ makes the first call report a change whatever the values.
    if (seen_ && seenText_ == text && seenFontSize_ == fontSize && seenWrapping_ == enableWordWrapping)
        return false;
    seen_ = true;
    seenText_ = text;
    seenFontSize_ = fontSize;
    seenWrapping_ = enableWordWrapping;
    return true;
}

float Text::preferredWidth() const {
    return TextMeasure::Width(text, fontSize);
}

float Text::preferredHeight() const {
    return TextMeasure::Height(text, fontSize, WrapWidth());
}

}  // namespace engine::ui
