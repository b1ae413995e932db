#pragma once
// The JSON value type of the game (member order kept, integers apart from floating numbers) and the
// declaration of a record's mapping, for headers that must not pull in the whole JSON library.
//
// A record is a plain type whose public fields are its JSON members under the fields' names. Declare
// its mapping beside the type with DAYNIGHT_JSON_RECORD_DECLARE(Type) and define it in one source
// file with DAYNIGHT_JSON_RECORD(Type, field, ...) from "engine/io/JsonRecord.h".

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {
using Json = nlohmann::ordered_json;

// Generic mapping of fields, records, lists and maps; defined in "engine/io/JsonRecord.h", which a
// source file must include to write or read anything but a declared record.
template <class T>
void Write(Json& j, const T& v);
template <class T>
void Read(const Json& j, T& v);
// Appends the JSON text of `v` to `out`: the text of Write followed by a dump, made without building
// the value first.
template <class T>
void WriteText(std::string& out, const T& v);

// A type whose mapping was declared with DAYNIGHT_JSON_RECORD_DECLARE.
template <class T>
concept Record = requires(Json& out, const Json& in, std::string& text, T& t, const T& ct) {
    WriteRecord(out, ct);
    ReadRecord(in, t);
    WriteRecordText(text, ct);
};

// For its life, reading stored data on this thread passes over what is of the wrong kind instead of
// failing: such a member keeps its default, such a list element or map entry is left out, and
// `notes` gets one line for each, naming it ("member \"itemList[2].count\": expected ..."). A record
// that is not an object at all still throws. Scopes nest; the innermost one notes.
class KeepingScope {
public:
    explicit KeepingScope(std::vector<std::string>& notes);
    ~KeepingScope();
    KeepingScope(const KeepingScope&) = delete;
    KeepingScope& operator=(const KeepingScope&) = delete;

    // The readers' side: null unless a scope is open on this thread.
    static KeepingScope* Active();
    std::size_t Enter(std::string_view member);
    std::size_t Enter(std::size_t element);
    void Leave(std::size_t mark) { path_.resize(mark); }
    void Note(const char* what, const char* outcome);

private:
    KeepingScope* outer_;
    std::vector<std::string>* notes_;
    std::string path_;  // where the reader stands: "itemList[2].count"
};

// The deepest nesting of arrays and objects that outside text may bring; deeper text is refused,
// so writing and copying values never exhausts the stack.
constexpr int kMaxDepth = 256;
}  // namespace engine::json

#define DAYNIGHT_JSON_RECORD_DECLARE(Type)                           \
    void WriteRecord(::engine::json::Json& json, const Type& value); \
    void WriteRecordText(std::string& text, const Type& value);      \
    void ReadRecord(const ::engine::json::Json& json, Type& value)
