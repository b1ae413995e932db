#pragma once
// Composite formatting with numbered placeholders: "{0}", "{1:0.0}", "{0,5}", "{{" and "}}" for
// braces. Numbers take standard forms (F2, D3, N1, P0, X) or custom ones made of "0", "#", "." and
// ",". A width pads to at most 1000 characters, on the left or (negative) on the right. A placeholder
// that cannot be read, whose width is beyond 1000 either way, or whose number has no argument, is
// kept as written.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class FormatArg {
public:
    FormatArg(std::string s) : v_(std::move(s)) {}  // NOLINT: implicit by design
    FormatArg(std::string_view s) : v_(std::string(s)) {}
    FormatArg(const char* s) : v_(std::string(s ? s : "")) {}
    FormatArg(bool b) : v_(b) {}
    FormatArg(int i) : v_(static_cast<std::int64_t>(i)) {}
    FormatArg(long i) : v_(static_cast<std::int64_t>(i)) {}
    FormatArg(long long i) : v_(static_cast<std::int64_t>(i)) {}
    FormatArg(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    FormatArg(float f) : v_(f) {}
    FormatArg(double d) : v_(d) {}

    // The argument written with `format` (empty: its plain text form).
    std::string Write(std::string_view format) const;

private:
    std::variant<std::string, bool, std::int64_t, float, double> v_;
};

std::string Format(std::string_view pattern, std::span<const FormatArg> args);
inline std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    return Format(pattern, std::span<const FormatArg>(args.begin(), args.size()));
}

// Plain text forms: the shortest text that reads back as the same value ("0.25", "3", "1E-05").
std::string ToText(float v);
std::string ToText(double v);
std::string ToText(std::int64_t v);
inline std::string ToText(int v) {
    return ToText(static_cast<std::int64_t>(v));
}

// A number written with a standard or custom numeric format ("0.0", "00", "F2", "#,0").
std::string FormatNumber(double v, std::string_view format, bool isInteger = false);

}  // namespace engine
