#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/TextEncoding.h"

using namespace engine;

namespace {

TEST(TextEncodingTest, Gb2312DecodesToTheSameCharacters) {
    struct Case {
        std::string bytes, utf8;
    };
    // ASCII bytes stand for themselves and may mix freely with two-byte characters, as in the JSON
    // and "。x！" cases.
    const std::vector<Case> cases = {
        {"", ""},
        {"{\"a\": 1}\r\n", "{\"a\": 1}\r\n"},
        {"\xD6\xD0\xCE\xC4", "中文"},
        {"{\"\xD7\xEE\xD0\xC2\xB0\xE6\xB1\xBE\":\"1.2.3\"}", "{\"最新版本\":\"1.2.3\"}"},
        {"\xA1\xA3x\xA3\xA1", "。x！"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextEncoding::Gb2312ToUtf8(c.bytes), c.utf8) << c.utf8;
}

TEST(TextEncodingTest, InvalidGb2312IsRefusedWithItsOffset) {
    struct Case {
        std::string bytes, fragment;
    };
    // Offsets count bytes from zero up to the start of the bad sequence: in D6 D0 FF FF the first
    // pair decodes, so the error is at 2. The first literal is split after \x80 because the
    // letters c and d would otherwise continue the hex escape.
    const std::vector<Case> cases = {
        {"ab\x80"
         "cd",
         "invalid sequence at byte 2"},
        {"\xD6\xD0\xFF\xFF", "invalid sequence at byte 2"},
        {"\x81\x40", "at byte 0"},                    // a GBK extension, not GB 2312
        {"x\xAA\xA1", "invalid sequence at byte 1"},  // a row that GB 2312 leaves empty
        {"ok\xD6", "cut-off sequence at byte 2"},
    };
    for (const Case& c : cases) {
        try {
            const std::string text = TextEncoding::Gb2312ToUtf8(c.bytes);
            ADD_FAILURE() << "accepted, read as " << text;
        } catch (const EncodingError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(TextEncoding::ToUtf8("x", "NO-SUCH-CHARSET"), EncodingError);
}

// What servers send as GB 2312 is GBK or GB 18030 in practice; a bad byte costs one character.
TEST(TextEncodingTest, Gb18030ReadsGbkAndReplacesEachInvalidSequenceKeepingTheRest) {
    struct Case {
        std::string bytes, utf8;
        std::vector<std::size_t> invalidAt;
    };
    const std::vector<Case> cases = {
        {"", "", {}},
        {"\xD6\xD0\xCE\xC4", "中文", {}},
        {"\x86\xB4\x88\xD2", "喆堃", {}},              // GBK, outside GB 2312
        {"\x95\x32\x82\x36", "\xF0\xA0\x80\x80", {}},  // a four-byte sequence: U+20000
        {"ab\xFF"
         "cd",
         "ab\uFFFDcd",
         {2}},
        {"\x81 x", "\uFFFD x", {0}},  // a lead byte before ASCII: the ASCII stays
        {"\xFF\xD6\xD0\xFF!", "\uFFFD中\uFFFD!", {0, 3}},
        {"ok\xD6", "ok\uFFFD", {2}},  // cut off at the end
        {"\x86\xB4\x95\x32", "喆\uFFFD", {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const TextEncoding::Replaced r = TextEncoding::Gb18030ToUtf8(c.bytes);
        EXPECT_EQ(r.text, c.utf8);
        EXPECT_EQ(r.invalidAt, c.invalidAt);
    }
    EXPECT_THROW(TextEncoding::ToUtf8Replacing("x", "NO-SUCH-CHARSET"), EncodingError);
}

}  // namespace
