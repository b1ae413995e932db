#pragma once
// The members of a JSON object text, each as its own text, without building the value: the text is
// checked as strictly as Parse (engine/io/JsonRecord.h) checks it (UTF-8, escapes, numbers that fit
// a double, nesting no deeper than kMaxDepth, nothing but blanks after the object up to the end or a
// NUL byte), so a member's
// text always parses on its own later. For stores that keep what they read as text until it is used.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

struct SplitMember {
    std::string key;         // decoded
    std::string_view value;  // the member's text, inside the text given
};

// The members in the text's order (a repeated key appears as often as it is written); none when the
// text is not one JSON object. A leading UTF-8 byte-order mark is passed over, as Parse does.
std::optional<std::vector<SplitMember>> SplitObject(std::string_view text);

}  // namespace engine::json
