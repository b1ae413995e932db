// Feeds arbitrary text to the input-script reader with the program's own verbs registered, as
// `daynight --input` reads it. A refused script says why in one short line of printable UTF-8 that
// names the line; a script that reads applies each of its lines once, none before its time; a
// byte-order mark in front changes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "app/InputScript.h"
#include "app/Program.h"
#include "engine/input/InputDevice.h"
#include "engine/io/Files.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"

namespace {

using fuzzing::Check;

using app::InputScript;

// Longer than any reason with its two cut echoes (a word and the line).
constexpr std::size_t kMaxErrorBytes = 600;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void CheckRefusal(std::string_view text, const std::string& error) {
    Check(!error.empty() && error.size() <= kMaxErrorBytes, "a refusal is empty or too long");
    Check(engine::Files::ToValidUtf8(error) == error, "a refusal is not valid UTF-8");
    for (const char c : error)
        Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a refusal holds a control byte");
    if (text.size() > InputScript::kMaxBytes)
        Check(error.starts_with("larger than"), "a script over the size limit was not refused for its size");
    else
        Check(error.starts_with("line "), "a refusal does not name its line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetConsoleEnabled(false);
        app::RegisterScriptVerbs();
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(text, error);
    if (!script) {
        CheckRefusal(text, error);
    } else {
        Check(error.empty(), "a script that reads left an error");
        script->ApplyUntil(-1);
        Check(script->applied() == 0, "a line applied before its time");
        try {
            script->ApplyUntil(std::numeric_limits<double>::max());
            Check(script->applied() == script->size(), "a line was not applied");
            script->ApplyUntil(std::numeric_limits<double>::max());
            Check(script->applied() == script->size(), "a line was applied twice");
        } catch (const InputScript::Stopped& stopped) {
            // A line that can only be checked when due (a click on nothing open) stops the script there.
            Check(std::string_view(stopped.what()).starts_with("line "),
                  "a stopped script does not name its line");
        }
        engine::InputSystem::Update();
    }

    if (!text.starts_with(kByteOrderMark) && text.size() + kByteOrderMark.size() <= InputScript::kMaxBytes) {
        std::string marked(kByteOrderMark);
        marked += text;
        std::string markedError;
        const std::optional<InputScript> again = InputScript::Parse(marked, markedError);
        Check(again.has_value() == script.has_value() && markedError == error,
              "a byte-order mark changed how the script reads");
        if (again) Check(again->size() == script->size(), "a byte-order mark changed the lines");
    }
    engine::InputSystem::Reset();
    return 0;
}
