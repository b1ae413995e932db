/*
 * Runs lists of accepted and refused addresses through the opener and checks the return value
 * together with the log: an opened address gives one info line, a refused one exactly one error
 * line and no info.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"

using namespace engine;

namespace {

TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    for (const char* url :
         {"https://apps.invalid/daynight", "HTTP://apps.invalid", "http://apps.invalid:8080/a?b=c#d",
          "https://user@apps.invalid/", "http://[::1]:80/", "https://应用.invalid/下载"}) {
        LogCapture log;
        EXPECT_TRUE(UrlOpener::Open(url)) << url;
        EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{std::string("open URL: ") + url});
    }
    // Some of these have a user name or a port but nothing where the host belongs, which is
    // refused like an empty host.
    for (const char* url :
         {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://apps.invalid/", "//apps.invalid/x",
          "http:/apps.invalid", "http://", "https:///path", "http://user@/", "http://:80/",
          "https://apps.invalid/a b", "https://apps.invalid/\n[error] forged", " https://apps.invalid"}) {
        LogCapture log;
        EXPECT_FALSE(UrlOpener::Open(url)) << url;
        EXPECT_TRUE(log.Texts(LogLevel::Info).empty()) << url;
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u) << url;
        EXPECT_EQ(log.Texts(LogLevel::Error)[0].find('\n'), std::string::npos) << "one line only";
    }
}

}  // namespace
