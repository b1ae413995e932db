#pragma once
// The JSON value type of the game (member order kept, integers apart from floating numbers) and the
// declaration of a record's mapping, for headers that must not pull in the whole JSON library.
//
// A record is a plain type whose public fields are its JSON members under the fields' names. Declare
// its mapping beside the type with DAYNIGHT_JSON_RECORD_DECLARE(Type) and define it in one source
// file with DAYNIGHT_JSON_RECORD(Type, field, ...) from "engine/io/JsonRecord.h".

#include <nlohmann/json_fwd.hpp>

namespace engine::json {
using Json = nlohmann::ordered_json;
}  // namespace engine::json

#define DAYNIGHT_JSON_RECORD_DECLARE(Type)                       \
    void WriteRecord(::engine::json::Json& json, const Type& value); \
    void ReadRecord(const ::engine::json::Json& json, Type& value)
