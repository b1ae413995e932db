/*
 * Turns each message into a single escaped line, prints it to stdout with a level prefix and hands
 * it to the registered sinks. One mutex guards the sink list, the console switch and the lines
 * held by every LogCapture. LogCapture is itself a sink: it registers for its lifetime, stores
 * what Write passes to it and answers queries on the stored lines.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace engine {
namespace {

struct LogState {
    // Recursive because Write calls the sinks with the lock held, and a sink may log, add or
    // remove sinks on the same thread.
    std::recursive_mutex mutex;
    // Not owned: a sink has to be removed before it is destroyed.
    std::vector<LogSink*> sinks;
    bool console = true;
};

LogState& State() {
    static LogState state;
    return state;
}

std::string_view Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

// Line breaks and other control characters (C0, DEL, C1, U+2028, U+2029) as escapes, so that no
// text from outside (an item name, a server's reply, a URL) can end a line early or forge another.
// Backslashes stay as they are: only what would break the line is rewritten.
std::string OneLine(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Gives the byte length of the control sequence starting at `at`, or 0 for a byte to copy as
    // it is. The size checks let a sequence cut off at the end of the text pass through unchanged.
    const auto escaped = [](unsigned char c, std::size_t at, std::string_view t) {
        if (c < 0x20 || c == 0x7f) return std::size_t{1};
        // C1 controls (U+0080..U+009F) are C2 80..C2 9F; U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
        if (c == 0xc2 && at + 1 < t.size() && static_cast<unsigned char>(t[at + 1]) <= 0x9f &&
            static_cast<unsigned char>(t[at + 1]) >= 0x80)
            return std::size_t{2};
        if (c == 0xe2 && at + 2 < t.size() && static_cast<unsigned char>(t[at + 1]) == 0x80 &&
            (static_cast<unsigned char>(t[at + 2]) == 0xa8 || static_cast<unsigned char>(t[at + 2]) == 0xa9))
            return std::size_t{3};
        return std::size_t{0};
    };
    std::string out;
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = escaped(c, i, text);
        if (n == 0) {
            ++i;
            continue;
        }
        // Only text that needs an escape gets here, so ordinary lines cost a single copy at the
        // end.
        if (out.empty()) out.reserve(text.size() + 16);
        out.append(text.substr(run, i - run));
        // The code point to print. After C2 the second byte already equals it (C2 85 is U+0085);
        // for E2 80 A8 the low six bits of A8 are 0x28, giving U+2028.
        unsigned code = c;
        if (n == 2) code = static_cast<unsigned char>(text[i + 1]);
        if (n == 3) code = 0x2000u | (static_cast<unsigned char>(text[i + 2]) & 0x3fu);
        switch (code) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u";
                for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 15u];
        }
        i += n;
        run = i;
    }
    // Any escape moves run past at least one byte, so zero means nothing was rewritten.
    if (run == 0) return std::string(text);
    out.append(text.substr(run));
    return out;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // Held through the console write and the sinks, so all of them see lines from different
    // threads in the same order.
    std::lock_guard lock(s.mutex);
    LogLine line{level, OneLine(text)};
    if (s.console) {
        std::string out(Prefix(level));
        out += line.text;
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    // A sink may remove itself while it writes; walk a copy.
    auto sinks = s.sinks;
    // Sinks get the escaped text without prefix or line break, even with the console off. One
    // added during this walk starts with a later line.
    for (LogSink* sink : sinks) sink->Write(line);
}

void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void AddSink(LogSink* sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // No check for duplicates: a sink added twice receives each line twice, and one RemoveSink
    // drops both entries.
    s.sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase(s.sinks, sink);
}

void SetConsoleEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

}  // namespace Log

LogCapture::LogCapture(bool muteConsole) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Nested captures must end in reverse order, since each puts back the console state it found.
    // A SetConsoleEnabled made in between is undone too.
    restoreConsole_ = s.console;
    if (muteConsole) s.console = false;
    s.sinks.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase(s.sinks, this);
    s.console = restoreConsole_;
}

// Takes no lock itself, as Log::Write already holds the mutex when it calls a sink.
void LogCapture::Write(const LogLine& line) {
    lines_.push_back(line);
}

// Returns a copy, so lines logged later do not change what the caller holds.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(State().mutex);
    return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(State().mutex);
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

// Matches against the stored, escaped text: a tab has to be searched for as a backslash followed
// by t.
std::size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

// To check that one line follows another, pass the earlier index plus one as `from`; a start
// beyond the last line gives npos.
std::size_t LogCapture::IndexOf(std::string_view fragment, std::size_t from) const {
    std::lock_guard lock(State().mutex);
    for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].text.find(fragment) != std::string::npos) return i;
    return npos;
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    lines_.clear();
}

}  // namespace engine
