#pragma once
// The engine's log: info, warning and error lines, written to the console and to any attached sinks.
// Lines are kept as given, colour mark-up such as "<color=#00ff00>...</color>" included, except that
// line breaks and other control characters are written as escapes ("\n", "\u001b"): every text logged
// is one line, whatever outside text it holds. Every sink gets the escaped line.
// Thread-safe: a worker thread may log.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
// The console sink prints every line to stdout; tests usually mute it.
void SetConsoleEnabled(bool enabled);
}  // namespace Log

// Records every line while it lives. Mutes the console unless asked not to.
class LogCapture : public LogSink {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit LogCapture(bool muteConsole = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogLine& line) override;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    // Number of lines of `level` whose text contains `fragment`.
    std::size_t Count(LogLevel level, std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }
    // Index of the first line containing `fragment` at or after `from`, or npos.
    std::size_t IndexOf(std::string_view fragment, std::size_t from = 0) const;
    void Clear();

private:
    bool restoreConsole_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
