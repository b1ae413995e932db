/*
 * Wraps the JSON library for the package's readers, turning its parse errors and unexpected shapes
 * into DataError, the one type those readers catch.
 */
#include "game/onlineconfig/OnlineConfigJson.h"

#include "engine/io/JsonRecord.h"

namespace game::OnlineConfigMng::OnlineConfigJson {

Value ParseObject(std::string_view text) {
    Value v;
    try {
        v = engine::json::Parse(text);
    } catch (const Value::exception& e) {
        throw DataError(std::string("not JSON: ") + e.what());
    }
    if (!v.is_object()) throw DataError(std::string("not a JSON object but ") + engine::json::KindName(v));
    return v;
}

// The result refers into `object`, which must outlive it; callers therefore keep the parsed
// document in a local variable while they read.
const Value& Member(const Value& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) throw DataError(std::string("no member \"") + name + "\"");
    return *it;
}

const Value& ObjectMember(const Value& object, const char* name) {
    const Value& v = Member(object, name);
    if (!v.is_object())
        throw DataError(std::string("member \"") + name + "\" is " + engine::json::KindName(v) +
                        ", not an object");
    return v;
}

std::string LeafText(const Value& value) {
    // Strings are taken directly because dump would add quotes and escapes. Numbers are written
    // anew, so an unquoted 1.50 becomes "1.5"; null becomes "null".
    if (value.is_string()) return value.get_ref<const std::string&>();
    return value.dump();
}

void CopyLeaves(const Value& object, TextDict& into) {
    // Entries already in `into` are not cleared first. A nested object or array is kept as its
    // JSON text.
    for (const auto& [key, value] : object.items()) into.Set(key, LeafText(value));
}

}  // namespace game::OnlineConfigMng::OnlineConfigJson
