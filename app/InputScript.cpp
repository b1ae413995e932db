/*
 * Turns a timed text script into a sorted list of ready-made actions and plays them on the virtual
 * input devices as time passes. Load reads a file and hands its text to Parse, which splits each
 * line into words, finds the verb in one of two process-wide tables and lets that verb's reader
 * check the arguments and return a closure. What a reader can check therefore fails while the
 * script is read, with the line quoted, and ApplyUntil only has closures to run. A verb must be
 * registered before Parse meets it, because the lookup happens there and the line keeps the
 * resulting action.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/input/InputDevice.h"

namespace app {
namespace {

// Succeeds only when the whole text is one finite number: "1.5s" stops short of the end, and "inf"
// or "nan", which from_chars accepts, fail the isfinite test. from_chars ignores the locale, so
// the decimal point is a dot on every machine.
bool ParseFloat(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && p == end && std::isfinite(out);
}

// The length of the valid UTF-8 sequence that starts at `text[i]`, 0 when none does.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i);
    std::size_t n = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range, narrower after some leads
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    // The length test comes first, as the byte reads after it would run past the end of a cut
    // sequence. The bytes E2 82 AC give 3, but E2 82 at the end of the text gives 0.
    if (i + n > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Runs while the script is read, so a misspelt path is reported with its line and not when the
// line is due. The built-in verbs' actions keep the returned pointer, so the control has to
// outlive them.
engine::InputControl* Control(const std::string& path, std::string& error) {
    engine::InputControl* c = engine::InputSystem::FindControl(path);
    if (!c)
        error = "no control " + InputScript::Quote(path) +
                " (write DEVICE/CONTROL, as keyboard/j or gamepad/leftStick)";
    return c;
}

bool IsButtonLike(const engine::InputControl& c) {
    return c.kind() == engine::ControlKind::Button || c.kind() == engine::ControlKind::Axis;
}

// One factory serves both verbs. `press` is copied into the reader and from there into the action,
// which runs after both calls have returned.
InputScript::VerbReader ButtonVerb(bool press) {
    return [press](const std::vector<std::string>& args,
                   std::string& error) -> std::optional<InputScript::Action> {
        if (args.size() != 1) {
            error = "needs one control";
            return std::nullopt;
        }
        engine::InputControl* c = Control(args[0], error);
        if (!c) return std::nullopt;
        if (!IsButtonLike(*c)) {
            error = InputScript::Quote(args[0]) + " is not a button (use stick for two-axis controls)";
            return std::nullopt;
        }
        return [c, press] { press ? c->Press() : c->Release(); };
    };
}

std::optional<InputScript::Action> StickVerb(const std::vector<std::string>& args, std::string& error) {
    double x = 0, y = 0;
    // The count is tested first, so args[1] and args[2] are read only when they exist.
    if (args.size() != 3 || !ParseFloat(args[1], x) || !ParseFloat(args[2], y)) {
        error = "needs a control and two numbers";
        return std::nullopt;
    }
    engine::InputControl* c = Control(args[0], error);
    if (!c) return std::nullopt;
    if (c->kind() != engine::ControlKind::Vector2) {
        error = InputScript::Quote(args[0]) + " is not a two-axis control";
        return std::nullopt;
    }
    const engine::Vector2 v{static_cast<float>(x), static_cast<float>(y)};
    return [c, v] { c->SetVector2(v); };
}

std::optional<InputScript::Action> ValueVerb(const std::vector<std::string>& args, std::string& error) {
    double v = 0;
    if (args.size() != 2 || !ParseFloat(args[1], v)) {
        error = "needs a control and one number";
        return std::nullopt;
    }
    engine::InputControl* c = Control(args[0], error);
    if (!c) return std::nullopt;
    if (!IsButtonLike(*c)) {
        error = InputScript::Quote(args[0]) + " is not a one-axis control (use stick)";
        return std::nullopt;
    }
    const auto f = static_cast<float>(v);
    return [c, f] { c->SetFloat(f); };
}

// The table is built on the first call, so a verb can be registered at any point of the program's
// start. Returning a reference lets RegisterVerb change the same table that Parse reads.
std::map<std::string, InputScript::VerbReader>& Verbs() {
    static std::map<std::string, InputScript::VerbReader> verbs{
        {"press", ButtonVerb(true)},
        {"release", ButtonVerb(false)},
        {"stick", StickVerb},
        {"value", ValueVerb},
    };
    return verbs;
}

std::map<std::string, InputScript::TextVerbReader>& TextVerbs() {
    static std::map<std::string, InputScript::TextVerbReader> verbs;
    return verbs;
}

// Going through a map puts the names of both tables into one alphabetical list; with the built-in
// verbs alone it gives "press, release, stick, value".
std::string KnownVerbs() {
    std::map<std::string, bool> names;
    for (const auto& [name, reader] : Verbs()) names[name] = true;
    for (const auto& [name, reader] : TextVerbs()) names[name] = true;
    std::string out;
    for (const auto& [name, known] : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// What follows the line's first three words and the blanks after them; empty when a comment starts
// inside those words.
std::string_view RestAfterThreeWords(std::string_view line) {
    std::size_t i = 0;
    for (int word = 0; word < 3; ++word) {
        while (i < line.size() && Blank(line[i])) ++i;
        while (i < line.size() && !Blank(line[i])) {
            // In "at 2 say#x" the hash falls inside the third word, so the rest is empty; in "at 2
            // say #x" it comes after that word and stays in the returned text.
            if (line[i] == '#') return {};
            ++i;
        }
    }
    while (i < line.size() && Blank(line[i])) ++i;
    return line.substr(i);
}

}  // namespace

void InputScript::RegisterVerb(const std::string& verb, VerbReader reader) {
    // A verb stands in one table at a time. Parse looks in the text table first, so an entry left
    // there would hide the reader set here.
    TextVerbs().erase(verb);
    Verbs()[verb] = std::move(reader);
}

void InputScript::RegisterTextVerb(const std::string& verb, TextVerbReader reader) {
    Verbs().erase(verb);
    TextVerbs()[verb] = std::move(reader);
}

bool InputScript::HasVerb(const std::string& verb) {
    return Verbs().contains(verb) || TextVerbs().contains(verb);
}

std::string InputScript::Quote(std::string_view text, std::size_t limit) {
    std::string out = "\"";
    std::string piece;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        piece.clear();
        if (c == '"' || c == '\\') {
            piece = {'\\', static_cast<char>(c)};
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c == '\n') {
            piece = "\\n";
        } else if (n == 0 || c < 0x20 || c == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            piece = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        } else {
            piece = text.substr(i, n);
        }
        // The opening quote is not counted, and a piece goes in whole or not at all, so an escape
        // is never split. With a limit of 3, the text a, b, tab, c stops at the tab (2 + 2 > 3)
        // and gives "ab"... (4 bytes).
        if (out.size() - 1 + piece.size() > limit) break;
        out += piece;
        // An invalid byte has length 0 but was written as one \xNN, so the step is at least 1;
        // otherwise the loop would stay on it.
        i += std::max<std::size_t>(n, 1);
    }
    out += '"';
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "larger than " + std::to_string(kMaxBytes) + " bytes, the most a script may be";
        return std::nullopt;
    }
    // The mark has to go before the first line is split, or that line's first word would not equal
    // "at".
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    InputScript script;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        // Set before the `continue` for blank lines, so that those move on too. On the last line
        // `start` becomes one more than the text's size, which ends the loop even when the break
        // at the bottom is not reached.
        start = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // `line` keeps any comment, for error quotes and text verbs, while `raw` is cut at the
        // first "#" below. The length limit therefore counts the comment as well.
        const std::string_view line = raw;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why + " in " + Quote(line);
            return std::nullopt;
        };
        if (line.size() > kMaxLineBytes)
            return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
        if (const auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);

        std::vector<std::string> words = Words(raw);
        if (words.empty()) continue;
        double time = 0;
        if (words[0] != "at" || words.size() < 3) return fail("expected \"at SECONDS VERB ...\"");
        if (!ParseFloat(words[1], time) || time < 0)
            return fail(Quote(words[1]) + " is not a time in seconds (0 or more)");
        std::string why;
        std::optional<Action> action;
        if (auto whole = TextVerbs().find(words[2]); whole != TextVerbs().end()) {
            action = whole->second(RestAfterThreeWords(line), why);
        } else if (auto verb = Verbs().find(words[2]); verb != Verbs().end()) {
            // At least three words are certain here, so the range is valid; a line that ends with
            // its verb gives the reader an empty list.
            action = verb->second({words.begin() + 3, words.end()}, why);
        } else {
            return fail("unknown verb " + Quote(words[2]) + " (known: " + KnownVerbs() + ")");
        }
        if (!action) return fail(words[2] + ": " + (why.empty() ? "cannot be read" : why));
        script.lines_.push_back({time, number, words[2], std::move(*action)});
        if (end == text.size()) break;
    }
    // ApplyUntil stops at the first line not yet due, so the list must be in time order. Stability
    // keeps lines of equal time as written: times 2, 1, 1 become 1, 1, 2 with the two 1s in file
    // order.
    std::stable_sort(script.lines_.begin(), script.lines_.end(),
                     [](const Line& a, const Line& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    // Read through the stream so that a failed read (a folder, an I/O error) shows as badbit
    // instead of passing for an empty script. One byte past the limit is enough to refuse it, and a
    // stream without end (a device, a pipe) is not read for ever.
    std::string text;
    char buffer[4096];
    // A last, partial block makes read fail but still leaves its bytes in gcount. A file of 5000
    // bytes arrives as 4096 and then 904, and the third read gets 0 and ends the loop.
    while (text.size() <= kMaxBytes && (in.read(buffer, sizeof buffer) || in.gcount() > 0))
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::optional<InputScript> script = Parse(text, error);
    if (script) script->source_ = path;
    if (!script) {
        // "line N: why" becomes "FILE:N: why".
        constexpr std::string_view prefix = "line ";
        error = error.starts_with(prefix) ? path + ":" + error.substr(prefix.size()) : path + ": " + error;
    }
    return script;
}

void InputScript::ApplyUntil(double seconds) {
    while (next_ < lines_.size() && lines_[next_].time <= seconds) {
        const Line& line = lines_[next_];
        try {
            line.action();
        } catch (const LineFailed& e) {
            const std::string where = source_.empty() ? "line " + std::to_string(line.number)
                                                      : source_ + ":" + std::to_string(line.number);
            throw Stopped(where + ": " + line.verb + ": " + e.what());
        }
        // Reached only when the action returned, so applied() leaves out a failed line, and a
        // further call would begin with that line again.
        ++next_;
    }
}

}  // namespace app
