/*
 * Decodes and encodes UTF-8. One decoder reads a code point and advances the position; counting,
 * prefix length and last start all walk the text with it, so they agree on where code points
 * begin, even in malformed text.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui::utf8 {

// Needs pos < text.size(). Malformed input advances by a single byte, so decoding resumes at the
// very next byte and a loop over the text always ends.
char32_t Next(std::string_view text, std::size_t& pos, bool* valid) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes. It exposes overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    char32_t least = 0;
    if (lead < 0x80) {
        ++pos;
        if (valid) *valid = true;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07u, least = 0x10000;
    } else {
        ++pos;
        if (valid) *valid = false;
        return kReplacement;
    }
    // The last byte sits at pos + extra and must exist. E2 82 at the end of the text has extra = 2
    // and size 2, so each of its bytes reads as one replacement.
    if (pos + static_cast<std::size_t>(extra) >= text.size()) {
        ++pos;
        if (valid) *valid = false;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80) {
            ++pos;
            if (valid) *valid = false;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        if (valid) *valid = false;
        return kReplacement;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    if (valid) *valid = true;
    return cp;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) Next(text, pos);
    return n;
}

void Append(std::string& out, char32_t cp) {
    auto put = [&](char32_t v) { out.push_back(static_cast<char>(static_cast<unsigned char>(v))); };
    // Replaced before the length is chosen, so a surrogate or too large value is written as the
    // three bytes of U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) Next(text, pos);
    return pos;
}

// Walks from the start instead of stepping back over continuation bytes, because a stray one
// counts as a code point of its own.
std::size_t LastCodePointStart(std::string_view text) {
    std::size_t pos = 0, last = 0;
    while (pos < text.size()) {
        last = pos;
        Next(text, pos);
    }
    return last;
}

}  // namespace engine::ui::utf8
