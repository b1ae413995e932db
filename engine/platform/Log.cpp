/*
 * Sends each log line to the console, if enabled, and then to the attached sinks, all under one
 * shared mutex. Sinks are held as plain pointers, so each must be removed before it is destroyed.
 * A capture is such a sink: it attaches itself on construction, stores what it receives, and
 * detaches on destruction. Its readers take the same mutex, so they never see a line half added.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace engine {
namespace {

// Recursive because sinks run with the lock held: one that logs or removes itself locks again on
// the same thread, which would deadlock a plain mutex.
struct LogState {
    std::recursive_mutex mutex;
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

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    LogLine line{level, std::string(text)};
    if (s.console) {
        std::string out(Prefix(level));
        out += line.text;
        out += '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }
    // A sink may remove itself while it writes; walk a copy.
    auto sinks = s.sinks;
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
    s.sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Drops every entry for this sink, even if it was added twice; an unknown pointer is ignored.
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
    // Saved even when not muting, since the destructor always restores it. Nested captures must
    // therefore end in reverse order, or the console setting comes back wrong.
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

// Takes no lock itself: Log::Write already holds it when calling sinks.
void LogCapture::Write(const LogLine& line) {
    lines_.push_back(line);
}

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

// An empty fragment matches every line of the level.
std::size_t LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

// Pass the last hit plus one to find the next; a start past the end gives npos.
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
