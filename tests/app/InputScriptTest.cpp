/*
 * Feeds script texts and files to InputScript and checks both halves of its work. Parse and Load
 * turn "at SECONDS VERB ..." lines into timed actions or return nothing and fill in an error that
 * names the line. ApplyUntil then runs the actions that have come due, and the devices show them
 * after the next frame. The tests also add line kinds of their own, stop a script by a failing
 * action and drive the game's input manager through the real start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DemoLevel.h"
#include "app/InputScript.h"
#include "engine/input/InputDevice.h"
#include "game/core/GM.h"
#include "game/input/InputManager.h"
#include "game/input/VibrationController.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace testsupport;
using app::InputScript;

namespace {

class InputScriptTest : public EngineTest {};

TEST_F(InputScriptTest, LinesThatCannotBeReadNameTheirLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The text before the filling is 23 bytes long, so the line has 23 + 4096 = 4119 bytes, the
    // number that the end of its message must give.
    const std::string longLine = "at 1 press keyboard/j #" + std::string(InputScript::kMaxLineBytes, 'x');
    const Case cases[] = {
        {"at 1 press keyboard/j\njump", "line 2: expected \"at SECONDS VERB ...\""},
        {"at 1", "line 1: expected \"at SECONDS VERB ...\""},
        {"at soon press keyboard/j", "line 1: \"soon\" is not a time in seconds (0 or more)"},
        {"at -1 press keyboard/j", "line 1: \"-1\" is not a time in seconds"},
        {"at inf press keyboard/j", "line 1: \"inf\" is not a time"},
        {"# c\n\nat 1 kick keyboard/j", "line 3: unknown verb \"kick\" (known: "},
        {"at 1 press", "line 1: press: needs one control"},
        {"at 1 press keyboard/j keyboard/k", "line 1: press: needs one control"},
        {"at 1 press j", "line 1: press: no control \"j\""},
        {"at 1 press gamepad/leftStick", "line 1: press: \"gamepad/leftStick\" is not a button"},
        {"at 1 stick gamepad/leftStick 0.5", "line 1: stick: needs a control and two numbers"},
        {"at 1 stick gamepad/leftStick 0.5 up", "line 1: stick: needs a control and two numbers"},
        {"at 1 stick keyboard/w 0 1", "line 1: stick: \"keyboard/w\" is not a two-axis control"},
        {"at 1 value gamepad/leftTrigger", "line 1: value: needs a control and one number"},
        {"at 1 value mouse/scroll 1", "line 1: value: \"mouse/scroll\" is not a one-axis control"},
        // The line is echoed after the reason, escaped, and cut when it is long.
        {"at 1 press j\r\n",
         "line 1: press: no control \"j\" (write DEVICE/CONTROL, as keyboard/j or "
         "gamepad/leftStick) in \"at 1 press j\""},
        {"at 1 press \x1b[2J\xff\tz", "line 1: press: needs one control in \"at 1 press \\x1B[2J\\xFF\\tz\""},
        {longLine, "line 1: longer than 4096 bytes in \"at 1 press keyboard/j #xxx"},
        {"at 1 " + std::string(300, '\xff'), "line 1: unknown verb \"\\xFF\\xFF"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << c.text << "\n  gave: " << error;
        // Escaping turns one invalid byte into four characters, so 300 of them would take 1200;
        // the bound shows that echoes are cut after escaping too.
        EXPECT_LT(error.size(), 400u) << c.text;
    }
    std::string error;
    InputScript::Parse(longLine, error);
    EXPECT_TRUE(error.ends_with("xxx\"... (4119 bytes)")) << error;
}

TEST_F(InputScriptTest, EchoesAreEscapedAndCutAtWholeCharacters) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string quoted;
    };
    // The limit applies to the escaped text, while the number in brackets counts the source bytes.
    // Three 0xFF bytes with a limit of 9 give two escapes of four characters, as a third would
    // reach 12, and "(3 bytes)". A three-byte character is kept whole or dropped: a limit of 4
    // holds one, a limit of 2 none.
    const Case cases[] = {
        {"a\"b\\c\td\re\nf", 80, R"("a\"b\\c\td\re\nf")"},
        {"\x01\x7f", 80, R"("\x01\x7F")"},
        {"玩家", 80, "\"玩家\""},
        {"玩家", 4, "\"玩\"... (6 bytes)"},
        {"玩家", 2, "\"\"... (6 bytes)"},
        // Invalid sequences: a stray continuation, a cut sequence, an overlong form, a surrogate.
        {"\x80|\xe4\xb8|\xc0\xaf|\xed\xa0\x80", 80, R"("\x80|\xE4\xB8|\xC0\xAF|\xED\xA0\x80")"},
        {"abcdef", 3, "\"abc\"... (6 bytes)"},
        {"\xff\xff\xff", 9, R"("\xFF\xFF"... (3 bytes))"},
    };
    for (const Case& c : cases) EXPECT_EQ(InputScript::Quote(c.text, c.limit), c.quoted) << c.text;
}

TEST_F(InputScriptTest, ByteOrderMarkAndSizeLimits) {
    // The mark is three bytes in front of "at"; unless it is skipped, the line does not begin with
    // the word the parser expects.
    const std::string line = "\xEF\xBB\xBF" + std::string("at 1 press keyboard/j\n");
    std::string error;
    auto script = InputScript::Parse(line, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->size(), 1u);

    // Filled up to exactly 4096 bytes. The first copy below ends in CR LF, so it passes only if
    // the CR is left out of its length.
    std::string full = "at 1 press keyboard/j #";
    full.resize(InputScript::kMaxLineBytes, 'x');
    EXPECT_TRUE(InputScript::Parse(full + "\r\n" + full, error))
        << "a line at the limit, its CR aside: " << error;

    const std::string file = dataDir + "/big.txt";
    {
        // The stream lives in its own block so that it is flushed and closed before Load reads the
        // file.
        std::ofstream out(file, std::ios::binary);
        out << line;
        // Each round writes 4097 bytes and the loop ends once the sum is past the limit: 2048
        // rounds make 8390656 bytes against 8388608. Each line is valid by itself, so only the
        // total size can be refused.
        for (std::size_t n = 0; n <= InputScript::kMaxBytes; n += full.size() + 1) out << full << '\n';
    }
    EXPECT_FALSE(InputScript::Load(file, error));
    EXPECT_EQ(error, file + ": larger than 8388608 bytes, the most a script may be");
    // Cutting the file back to its first line leaves just the marked line, which must now load
    // from the same path.
    std::filesystem::resize_file(file, line.size());
    script = InputScript::Load(file, error);
    ASSERT_TRUE(script) << "a file that starts with a byte-order mark: " << error;
    EXPECT_EQ(script->size(), 1u);
}

TEST_F(InputScriptTest, LinesApplyInTimeOrderWhenTheirTimeIsDue) {
    std::string error;
    // The lines are deliberately untidy: out of time order, with a trailing comment, a leading
    // tab, mixed line ends and a device name in capitals.
    auto script = InputScript::Parse(
        "at 0.5 release keyboard/j   # out of order is fine\r\n"
        "\tat 0.25 press keyboard/j\n"
        "at 0.25 stick gamepad/leftStick 0.7 -0.2\n"
        "at 0.5 value gamepad/rightTrigger 0.75\n"
        "at 0.5 press GAMEPAD/dpad/Up\n",
        error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->size(), 5u);
    InputControl& j = Keyboard::current()->key(Key::J);

    script->ApplyUntil(0.2);
    Frame();
    EXPECT_FALSE(j.isPressed());
    // The bound is inclusive, so the two lines at 0.25 run now, although a line for 0.5 stands
    // before them in the text.
    script->ApplyUntil(0.25);
    EXPECT_EQ(script->applied(), 2u);
    // Applied input reaches the controls with the next frame, so a frame is stepped before each
    // group of checks.
    Frame();
    EXPECT_TRUE(j.wasPressedThisFrame());
    EXPECT_EQ(Gamepad::current()->leftStick().ReadVector2(), Vector2(0.7f, -0.2f));
    script->ApplyUntil(1);
    Frame();
    EXPECT_TRUE(j.wasReleasedThisFrame());
    EXPECT_FLOAT_EQ(Gamepad::current()->rightTrigger().ReadFloat(), 0.75f);
    // Only the up direction was pressed, and the pad as a whole counts as pressed through it.
    EXPECT_TRUE(Gamepad::current()->dpad().isPressed());
}

TEST_F(InputScriptTest, AnotherModuleAddsALineKind) {
    int seen = -1;
    // The handler runs while parsing and receives the words after the verb, here just "42". It
    // either returns the action to run later or sets an error, to which Parse adds the line number
    // and the verb.
    InputScript::RegisterVerb("level",
                              [&seen](const std::vector<std::string>& args,
                                      std::string& error) -> std::optional<InputScript::Action> {
                                  if (args.size() != 1) {
                                      error = "needs one number";
                                      return std::nullopt;
                                  }
                                  const int n = std::stoi(args[0]);
                                  return [&seen, n] { seen = n; };
                              });
    std::string error;
    EXPECT_FALSE(InputScript::Parse("at 1 level", error));
    EXPECT_EQ(error, "line 1: level: needs one number in \"at 1 level\"");
    auto script = InputScript::Parse("at 1 level 42", error);
    ASSERT_TRUE(script) << error;
    script->ApplyUntil(1);
    EXPECT_EQ(seen, 42);
}

TEST_F(InputScriptTest, ATextLineKindReadsTheRestOfItsLineAndAFailedActionStopsAtItsLine) {
    std::vector<std::string> said;
    // A text verb gets the rest of its line as one piece instead of split words. Blanks before the
    // text and the line end are removed, but inner blanks stay and a hash does not start a
    // comment.
    InputScript::RegisterTextVerb(
        "say", [&said](std::string_view rest, std::string& error) -> std::optional<InputScript::Action> {
            if (rest == "nothing") {
                error = "has nothing to say";
                return std::nullopt;
            }
            // The view is copied because the action runs long after parsing, when the text behind
            // it may be gone.
            const std::string text(rest);
            return [&said, text] {
                if (text == "fail") throw InputScript::LineFailed("it failed");
                said.push_back(text);
            };
        });
    std::string error;
    EXPECT_FALSE(InputScript::Parse("at 1 say nothing", error));
    EXPECT_EQ(error, "line 1: say: has nothing to say in \"at 1 say nothing\"");
    auto script = InputScript::Parse(
        "at 1 say  two  blanks # and a hash\r\n"
        "at 1 say\n"
        "at 1 say #a comment\n"
        "at 2 say fail\n"
        "at 3 say never\n",
        error);
    ASSERT_TRUE(script) << error;
    script->ApplyUntil(1);
    EXPECT_EQ(said, (std::vector<std::string>{"two  blanks # and a hash", "", "#a comment"}));
    try {
        // Continues after the three lines already applied. The fourth throws, so the one at 3 s is
        // never reached, and LineFailed comes out as Stopped with the line and the verb in front.
        script->ApplyUntil(5);
        ADD_FAILURE() << "the failed line did not stop the script";
    } catch (const InputScript::Stopped& e) {
        EXPECT_STREQ(e.what(), "line 4: say: it failed");
    }
    EXPECT_EQ(said.size(), 3u) << "the lines after it are not applied";

    const std::string file = dataDir + "/say.txt";
    // The temporary stream closes at the end of this statement, so the file is complete when Load
    // opens it.
    std::ofstream(file) << "at 0 say fail\n";
    script = InputScript::Load(file, error);
    ASSERT_TRUE(script) << error;
    EXPECT_THROW(
        {
            try {
                script->ApplyUntil(1);
            } catch (const InputScript::Stopped& e) {
                EXPECT_EQ(std::string(e.what()), file + ":1: say: it failed");
                throw;
            }
        },
        InputScript::Stopped);
}

TEST_F(InputScriptTest, TheStartUpMakesTheInputManagerAndAScriptReachesIt) {
    app::RegisterScenes();
    ASSERT_TRUE(SceneManager::LoadNow(app::kMainSceneIndex));
    ASSERT_NE(game::GM::ins->inputManager, nullptr);
    EXPECT_NE(game::VibrationController::instance(), nullptr) << "the demo level holds the haptics helper";
    std::string error;
    auto script = InputScript::Parse("at 0.03 press keyboard/space", error);
    ASSERT_TRUE(script) << error;
    // A frame is 1/64 s: the first bound, 0.0156, lies before 0.03 and the second, 0.0313, after
    // it, so the key must reach the manager in frame 2 and not earlier.
    for (int frame = 1; frame <= 2; ++frame) {
        script->ApplyUntil(frame * kFrame);
        Frame();
        EXPECT_EQ(game::GM::ins->inputManager->DialogueNext(), frame == 2) << frame;
    }
}

}  // namespace
