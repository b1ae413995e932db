#pragma once
// UTF-8 code points for the widgets' texts. A byte that does not start a valid sequence (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut-off sequence) reads
// as one U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at `pos`, and advances `pos` past it; `valid` tells whether the bytes were well formed.
char32_t Next(std::string_view text, std::size_t& pos, bool* valid = nullptr);
std::size_t CodePointCount(std::string_view text);
void Append(std::string& out, char32_t cp);
// Byte length of the first `count` code points (the whole text when it has fewer).
std::size_t PrefixBytes(std::string_view text, std::size_t count);
// Byte offset of the last code point (0 for an empty text).
std::size_t LastCodePointStart(std::string_view text);

}  // namespace engine::ui::utf8
