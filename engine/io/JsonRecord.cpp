#include "engine/io/JsonRecord.h"

#include <algorithm>
#include <utility>

namespace engine::json {

const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a floating number";
        case Json::value_t::binary: return "binary data";
        case Json::value_t::discarded: return "a discarded value";
    }
    return "an unknown value";
}

void Mismatch(const Json& j, const char* expected) {
    std::string found = KindName(j);
    if (j.is_primitive() && !j.is_string()) found += " " + j.dump();
    throw RecordError(std::string("expected ") + expected + ", found " + found);
}

Json Parse(std::string_view text) {
    // Counted on the text first: the parser itself would build any depth, but writing or copying the
    // value afterwards recurses once per level.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth)
                throw Json::parse_error::create(101, i + 1, "nesting deeper than " + std::to_string(kMaxDepth),
                                                nullptr);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return Json::parse(text);
}

int Depth(const Json& j) {
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> stack{{&j, 0}};
    while (!stack.empty()) {
        auto [v, d] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, d + 1);
        for (const auto& e : *v) stack.emplace_back(&e, d + 1);
    }
    return deepest;
}

void ExpectObject(const Json& j, const char* type) {
    if (!j.is_object()) throw RecordError(std::string(type) + " must be a JSON object, found " + KindName(j));
}

}  // namespace engine::json
