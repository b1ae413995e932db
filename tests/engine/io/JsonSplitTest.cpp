#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/io/JsonSplit.h"

using namespace engine::json;

namespace {

// What the parser makes of the text: an object, with its members' texts each parsing on their own to
// the member's value; or none.
bool SplitAgreesWithTheParser(const std::string& text, std::string& why) {
    std::optional<Json> parsed;
    try {
        parsed = Parse(text);
    } catch (const std::exception&) {
    }
    const bool object = parsed && parsed->is_object();
    const auto split = SplitObject(text);
    if (object != split.has_value()) {
        why = object ? "the parser reads an object that the split refuses"
                     : "the split takes what the parser refuses";
        return false;
    }
    if (!split) return true;
    // Rebuilt from the split as the parser builds it: a repeated key keeps its place, the last value wins.
    Json rebuilt = Json::object();
    for (const SplitMember& m : *split) {
        Json value;
        try {
            value = Parse(m.value);
        } catch (const std::exception& e) {
            why = "the member \"" + m.key + "\" does not parse alone: " + e.what();
            return false;
        }
        rebuilt[m.key] = std::move(value);
    }
    if (rebuilt != *parsed) {
        why = "the members differ: " + rebuilt.dump() + " against " + parsed->dump();
        return false;
    }
    return true;
}

TEST(JsonSplitTest, SplitsExactlyWhatTheParserReadsAsAnObject) {
    const std::vector<std::string> texts = {
        // Objects, with members of every kind, blanks and a byte-order mark.
        R"({})",
        " \t\r\n{ } \n",
        "\xef\xbb\xbf{\"a\":1}",
        R"({"data":{"itemList":[{"itemId":"旧卫衣","count":1}]},"saveCount":12})",
        R"({"a":[1,-2,3.5,-0.0,1e3,2E-2,0e+1,12345678901234567890123],"b":true,"c":false,"d":null})",
        R"({"k\"ey":"v\\a\/l\b\f\n\r\t","\u4e2d\u6587":"\ud83d\ude00","":""})",
        R"({"a":1,"b":2,"a":3})",  // a repeated key: its first place, the last value
        R"({"nested":{"deep":[[[{"x":[]}]]]}})",
        std::string("{\"a\":\"") + std::string(300, '9') + "\"}",
        "{\"n\":" + std::string(300, '9') + "}",   // a long integer is a double, still in range
        "{\"n\":1" + std::string(320, '0') + "}",  // beyond a double: refused
        "{\"a\":" + std::string(255, '[') + std::string(255, ']') + "}",  // the deepest allowed
        "{\"a\":" + std::string(256, '[') + std::string(256, ']') + "}",  // one level too deep
        // Damage of every kind.
        "",
        "{",
        "}",
        "{\"a\"",
        "{\"a\":",
        "{\"a\":1",
        "{\"a\":1,}",
        "{,}",
        "{\"a\" 1}",
        "{a:1}",
        "{'a':1}",
        R"({"a":1}x)",
        R"({"a":1}{})",
        R"({"a":01})",
        R"({"a":1.})",
        R"({"a":.5})",
        R"({"a":-})",
        R"({"a":1e})",
        R"({"a":+1})",
        R"({"a":0x10})",
        R"({"a":NaN})",
        R"({"a":Infinity})",
        R"({"a":1e999})",
        R"({"a":-1e400})",
        R"({"a":1e-400})",
        R"({"a":tru})",
        R"({"a":nul})",
        R"({"a":True})",
        R"({"a":[1,]})",
        R"({"a":[,1]})",
        R"({"a":"\x"})",
        R"({"a":"\u12"})",
        R"({"a":"\u12G4"})",
        R"({"a":"\ud800"})",
        R"({"a":"\udc00"})",
        R"({"a":"\ud800\u0041"})",
        R"({"a":"\ud800x"})",
        "{\"a\":\"tab\there\"}",
        "{\"a\":\"nl\nhere\"}",
        std::string("{\"a\":\"\0\"}", 7),
        "{\"a\":\"\xff\"}",
        "{\"a\":\"\xc0\xaf\"}",
        "{\"a\":\"\xe0\x80\xaf\"}",
        "{\"a\":\"\xed\xa0\x80\"}",
        "{\"a\":\"\xf4\x90\x80\x80\"}",
        "{\"a\":\"\xe4\xb8\"}",
        "{\"\xe4\xb8\":1}",
        "\xef\xbb{}",
        "\xef{}",
        std::string("{}\0garbage", 10),  // the parser stops at a NUL where a token would start
        std::string("{\"a\":1} \0x", 11),
        std::string("{\"a\":\0}", 7),
        std::string("\0{}", 3),
        "{\"a\":1}\xef\xbb\xbf",
        "// c\n{}",
        "{/* c */}",
        // Not objects.
        "null",
        "[]",
        "[{\"a\":1}]",
        "\"text\"",
        "12",
        "true",
    };
    for (const std::string& text : texts) {
        std::string why;
        EXPECT_TRUE(SplitAgreesWithTheParser(text, why)) << text.substr(0, 80) << ": " << why;
    }
}

TEST(JsonSplitTest, DamageAnywhereInARealDocumentIsFoundAsTheParserFindsIt) {
    const std::string doc =
        R"({"data":{"soundVolume":0.5,"language":"cn","frameLevel":1,"openScreenEfx":true,"name":"玩家\u4e00",)"
        R"("list":[1,2.5e3,-7,null,{"x":"y\n"}]},"Bag":{"itemList":[{"itemId":"旧卫衣","count":1}]},"saveCount":7})";
    // Each byte cut off, and each byte replaced by a few others.
    std::mt19937 random(7);
    const char replacements[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0', 'e', '-', '.', ' ', 'x', '\n'};
    for (std::size_t i = 0; i <= doc.size(); ++i) {
        std::string why;
        const std::string cut = doc.substr(0, i);
        EXPECT_TRUE(SplitAgreesWithTheParser(cut, why)) << cut << ": " << why;
        if (i == doc.size()) break;
        for (int n = 0; n < 3; ++n) {
            std::string changed = doc;
            changed[i] = replacements[random() % sizeof replacements];
            EXPECT_TRUE(SplitAgreesWithTheParser(changed, why)) << changed << ": " << why;
        }
    }
}

}  // namespace
