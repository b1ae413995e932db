/*
 * Builds one log line from items of mixed types. Join appends them left to right, the type of each
 * choosing an AppendText overload, and the logging methods add their prefix or color tags before
 * calling Write. Log("hp ", 5, true) writes "[QIVLOG]hp 5True".
 */
#pragma once
// The tagged log. Log writes "[QIVLOG]" and then the text form of each item, with no separators;
// null items (nullptr, empty optionals) add nothing.

#include <fmt/format.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

namespace detail {
inline void AppendText(std::string& out, std::string_view s) {
    out += s;
}
inline void AppendText(std::string& out, const char* s) {
    if (s) out += s;
}
inline void AppendText(std::string&, std::nullptr_t) {}
inline void AppendText(std::string& out, bool b) {
    out += b ? "True" : "False";
}
// bool is excluded so that it reads "True" or "False"; fmt would give lower case.
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) void AppendText(std::string& out, T v) {
    out += fmt::format("{}", v);
}
// Unwraps the value and picks an overload again for its type.
template <class T>
void AppendText(std::string& out, const std::optional<T>& v) {
    if (v) AppendText(out, *v);
}
// char is excluded so that C strings are appended whole, not as their first character.
template <class T>
requires(!std::is_same_v<T, char>) void AppendText(std::string& out, const T* p) {
    if (p) AppendText(out, *p);
}

template <class... Items>
std::string Join(const Items&... items) {
    std::string out;
    (AppendText(out, items), ...);
    return out;
}
}  // namespace detail

class QIVLog {
public:
    template <class... Items>
    static void Log(const Items&... items) {
        Write(filterWord + detail::Join(items...));
    }
    // Leaves out filterWord, so filtering the log by that tag does not show these lines.
    template <class... Items>
    static void LogGray(const Items&... items) {
        Write("<color=#555555>" + detail::Join(items...) + "</color>");
    }

private:
    template <class... Items>
    static void LogGreen(const Items&... items) {
        Write("<color=#00ff00>" + filterWord + detail::Join(items...) + "</color>");
    }
    static void Write(const std::string& line);

    static inline const std::string filterWord = "[QIVLOG]";
};

}  // namespace game
