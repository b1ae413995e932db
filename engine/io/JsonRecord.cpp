#include "engine/io/JsonRecord.h"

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

void ExpectObject(const Json& j, const char* type) {
    if (!j.is_object()) throw RecordError(std::string(type) + " must be a JSON object, found " + KindName(j));
}

}  // namespace engine::json
