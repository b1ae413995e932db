#pragma once
// Reading the package's JSON texts (the version data, the recommendation data). Leaves are kept in
// their JSON text form: a string gives its characters, anything else the JSON that writes it (1.5 ->
// "1.5", true -> "true"). Faults throw DataError naming the member.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

#include "game/onlineconfig/OrderedDict.h"

namespace game::OnlineConfigMng::OnlineConfigJson {

using Value = nlohmann::ordered_json;

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `text` as a JSON object.
Value ParseObject(std::string_view text);
// The member `name` of `object`, which must be there and be an object.
const Value& ObjectMember(const Value& object, const char* name);
// The member `name` of `object`, which must be there.
const Value& Member(const Value& object, const char* name);
std::string LeafText(const Value& value);
// Every member of `object` (an object) as key -> LeafText, in data order.
void CopyLeaves(const Value& object, TextDict& into);

}  // namespace game::OnlineConfigMng::OnlineConfigJson
