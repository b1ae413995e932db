#pragma once
// Scripted input for `daynight --input FILE`: a text of timed lines that feed the virtual devices as
// the frames pass.
//
//   # a comment; blank lines are skipped
//   at 1.5 press keyboard/j
//   at 2.0 release keyboard/j
//   at 3.0 stick gamepad/leftStick 0.7 0.0
//   at 3.5 value gamepad/leftTrigger 0.8
//
// Every line is `at SECONDS VERB ARGUMENTS...`, words separated by spaces or tabs. SECONDS is real
// (unscaled) time from the start of the run, 0 or more. A line is applied just before the first frame
// whose end is at or after its time (frame n of a run at F frames per second ends at n / F s), so the
// frame sees it; lines of one time apply in file order. Built-in verbs:
//   press DEVICE/CONTROL, release DEVICE/CONTROL   a button, key, d-pad or stick direction
//   stick DEVICE/CONTROL X Y                       a two-axis control (stick, d-pad, position, scroll)
//   value DEVICE/CONTROL V                         a one-axis control or a button's amount
// Devices: keyboard, gamepad, mouse, touchscreen, pen; control names as the bindings spell them
// ("upArrow", "buttonSouth", "leftButton", "touch0/press"), in any case.
//
// The text may start with a UTF-8 byte-order mark. A script larger than kMaxBytes, or with a line
// longer than kMaxLineBytes, is refused. An error quotes the line it is about, escaped (control and
// invalid bytes as \xNN) and cut to kEchoBytes: `line 3: "soon" is not a time in seconds (0 or
// more) in "at soon press keyboard/j"`.
//
// Other modules add line kinds with RegisterVerb before the script is read (the program registers
// them in app::RegisterScriptVerbs, Program.cpp); the reader itself needs no change. A line kind
// registered with RegisterTextVerb reads the rest of its line as written instead of its words, so its
// last argument may hold blanks and "#".
//
// An action that finds, when its line is due, that it cannot be done throws LineFailed; ApplyUntil
// then stops at that line and throws Stopped with "FILE:N: VERB: reason" ("line N: ..." for a script
// that was not read from a file).

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class InputScript {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;
    static constexpr std::size_t kMaxLineBytes = 4096;
    static constexpr std::size_t kEchoBytes = 80;

    using Action = std::function<void()>;
    // Reads a line's arguments (the words after the verb). Returns what to do when the line is due,
    // or nullopt with `error` set to a short reason ("needs one number", ...); a word of the line
    // that the reason repeats goes through Quote.
    using VerbReader =
        std::function<std::optional<Action>(const std::vector<std::string>& args, std::string& error)>;
    // Reads the rest of a line: what follows the verb and the blanks after it, as written (a "#" in it
    // is kept; a trailing "\r" is not).
    using TextVerbReader = std::function<std::optional<Action>(std::string_view rest, std::string& error)>;

    // What an action throws when its line cannot be done once it is due.
    struct LineFailed : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // What ApplyUntil throws then, naming the line.
    struct Stopped : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Adds or replaces a line kind, process-wide.
    static void RegisterVerb(const std::string& verb, VerbReader reader);
    static void RegisterTextVerb(const std::string& verb, TextVerbReader reader);
    static bool HasVerb(const std::string& verb);

    // Reads a script. On the first line that cannot be read returns nullopt with `error` as
    // "line N: reason in \"LINE\"" (or a reason alone for a text that is too large).
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    // `text` in double quotes for error texts, escaped, and cut at a whole character so that at most
    // `limit` bytes stand between the quotes; a cut text is followed by "... (N bytes)", its length.
    static std::string Quote(std::string_view text, std::size_t limit = kEchoBytes);
    // Reads a script file; errors name the file: "FILE:N: reason" (or "FILE: reason").
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    // Applies, in order, every line not yet applied whose time is at or before `seconds`. Throws
    // Stopped at a line whose action failed; the lines after it are not applied.
    void ApplyUntil(double seconds);
    std::size_t size() const { return lines_.size(); }
    // The lines applied so far; a line whose action failed is not one of them.
    std::size_t applied() const { return next_; }

private:
    struct Line {
        double time;
        int number;
        std::string verb;
        Action action;
    };
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    std::string source_;  // the file read, or empty
};

}  // namespace app
