#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"

using namespace engine;

namespace {

// Outside text reaches the log in many places (item names, server replies, user ids, URLs): whatever
// it holds, it stays on its own line, and the console shows exactly one line per call.
TEST(LogTest, ControlCharactersAndLineBreaksAreEscapedOntoOneLine) {
    const struct {
        std::string given;
        std::string logged;
    } cases[] = {
        {"好耶!\n使用了1个西侧钥匙 ", "好耶!\\n使用了1个西侧钥匙 "},
        {"a\r\n[error] forged", "a\\r\\n[error] forged"},
        {"tab\there", "tab\\there"},
        {std::string("nul\0end", 7), "nul\\u0000end"},
        {"\x1b[31mred\x7f", "\\u001b[31mred\\u007f"},
        {"next\xc2\x85line", "next\\u0085line"},                   // U+0085, a C1 line break
        {"ls\xe2\x80\xa8ps\xe2\x80\xa9.", "ls\\u2028ps\\u2029."},  // the Unicode line and paragraph breaks
        {"\n", "\\n"},
        // Kept as they are: plain text, backslashes, other non-ASCII, colour mark-up.
        {"C:\\path\\n", "C:\\path\\n"},
        {"<color=#00ff00>昼夜</color> \xe2\x80\xa6", "<color=#00ff00>昼夜</color> \xe2\x80\xa6"},
        {"", ""},
    };
    for (const auto& c : cases) {
        LogCapture log;
        testing::internal::CaptureStdout();
        Log::SetConsoleEnabled(true);  // the capture muted it
        Log::Info(c.given);
        Log::SetConsoleEnabled(false);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{c.logged}) << c.logged;
        EXPECT_EQ(console, "[info] " + c.logged + "\n");
    }
}

}  // namespace
