#pragma once
// Mapping between records and JSON values, field by field in both directions.
//
// Writing: a record becomes an object with one member per field, in the order the fields are listed;
// enumerations are their integers; lists are arrays; maps with text keys are objects; a NaN or
// infinite floating number becomes null (JSON has none).
// Reading: a member missing from the object, or holding null, keeps the value that the record's
// constructor gave the field; members that are not fields are ignored. A value of the wrong kind, an
// integer out of its field's range, or a record that is not an object throws RecordError naming the
// member. 64-bit integers and doubles come back exactly.
// Reading stored data (within a KeepingScope): a member of the wrong kind keeps its default and a
// list element or map entry of the wrong kind is left out, each noted, while everything else is
// read; only a record that is not an object at all still throws.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/io/JsonFwd.h"

namespace engine::json {

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kind of a JSON value in words, for error texts.
const char* KindName(const Json& j);
[[noreturn]] void Mismatch(const Json& j, const char* expected);
// Throws RecordError unless `j` is an object; `type` names the record.
void ExpectObject(const Json& j, const char* type);

// Text pieces as a dump writes them: a quoted, escaped text (throws RecordError when it is not valid
// UTF-8, which a dump cannot write either); a floating number that reads back exactly and stays
// floating ("2.0"), null when not finite.
void AppendQuoted(std::string& out, std::string_view s);
void AppendDouble(std::string& out, double d);
// Inline: a record writes one for every number it holds.
inline void AppendInteger(std::string& out, std::int64_t n) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}
inline void AppendUnsigned(std::string& out, std::uint64_t n) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// Parses outside text, keeping member order, in time linear in its size (the library's own parser
// looks each member of an ordered object up from the start). Throws nlohmann::json::exception
// (parse_error) on text that is not JSON, and on nesting deeper than kMaxDepth.
Json Parse(std::string_view text);
// The nesting depth of a value (0 for a scalar), without recursion.
int Depth(const Json& j);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <class I>
I ReadInteger(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) Mismatch(j, "an integer in range");
        return static_cast<I>(u);
    }
    if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<I>) {
            if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<I>::max())
                Mismatch(j, "an integer in range");
        } else {
            if (n < std::numeric_limits<I>::min() || n > std::numeric_limits<I>::max())
                Mismatch(j, "an integer in range");
        }
        return static_cast<I>(n);
    }
    if (j.is_number_float()) {
        // A whole number written with a fraction part (1.0) is still that number.
        const double d = j.get<double>();
        if (std::isfinite(d) && std::trunc(d) == d &&
            d >= static_cast<double>(std::numeric_limits<I>::min()) &&
            d < std::ldexp(1.0, std::numeric_limits<I>::digits))
            return static_cast<I>(d);
    }
    Mismatch(j, "an integer");
}
}  // namespace detail

template <class T>
void Write(Json& j, const T& v) {
    if constexpr (std::is_same_v<T, Json>) {
        j = v;
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        j = v;
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (std::isfinite(v))
            j = static_cast<double>(v);
        else
            j = nullptr;
    } else if constexpr (std::is_integral_v<T>) {
        j = v;
    } else if constexpr (detail::IsVector<T>::value) {
        j = Json::array();
        j.get_ref<Json::array_t&>().reserve(v.size());
        for (const auto& e : v) Write(j.emplace_back(), e);
    } else if constexpr (detail::IsTextMap<T>::value) {
        j = Json::object();
        for (const auto& [k, e] : v) Write(j[k], e);
    } else if constexpr (detail::IsOptional<T>::value || detail::IsShared<T>::value) {
        if (v)
            Write(j, *v);
        else
            j = nullptr;
    } else {
        static_assert(Record<T>,
                      "no JSON mapping for this type: declare it with DAYNIGHT_JSON_RECORD_DECLARE");
        WriteRecord(j, v);
    }
}

namespace detail {
// A list, or a map with text keys, read element by element: within a KeepingScope an element of the
// wrong kind is left out and noted, and the others are kept.
template <class T>
void ReadList(const Json& j, T& v) {
    if (!j.is_array()) Mismatch(j, "an array");
    T out;
    out.reserve(j.size());
    KeepingScope* keeping = KeepingScope::Active();
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!keeping) {
            Read(j[i], out.emplace_back());
            continue;
        }
        const std::size_t mark = keeping->Enter(i);
        typename T::value_type e{};
        try {
            Read(j[i], e);
            out.push_back(std::move(e));
        } catch (const RecordError& ex) {
            keeping->Note(ex.what(), "the element is left out");
        }
        keeping->Leave(mark);
    }
    v = std::move(out);
}

template <class T>
void ReadTextMap(const Json& j, T& v) {
    if (!j.is_object()) Mismatch(j, "an object");
    T out;
    KeepingScope* keeping = KeepingScope::Active();
    for (const auto& [k, e] : j.items()) {
        if (!keeping) {
            Read(e, out[k]);
            continue;
        }
        const std::size_t mark = keeping->Enter(k);
        typename T::mapped_type m{};
        try {
            Read(e, m);
            out[k] = std::move(m);
        } catch (const RecordError& ex) {
            keeping->Note(ex.what(), "the entry is left out");
        }
        keeping->Leave(mark);
    }
    v = std::move(out);
}
}  // namespace detail

template <class T>
void Read(const Json& j, T& v) {
    if constexpr (std::is_same_v<T, Json>) {
        v = j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Mismatch(j, "a boolean");
        v = j.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Mismatch(j, "a text");
        v = j.get_ref<const std::string&>();
    } else if constexpr (std::is_enum_v<T>) {
        v = static_cast<T>(detail::ReadInteger<std::underlying_type_t<T>>(j));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) Mismatch(j, "a number");
        const double d = j.get<double>();
        if constexpr (sizeof(T) < sizeof(double)) {
            if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
                Mismatch(j, "a number in range");
        }
        v = static_cast<T>(d);
    } else if constexpr (std::is_integral_v<T>) {
        v = detail::ReadInteger<T>(j);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::ReadList(j, v);
    } else if constexpr (detail::IsTextMap<T>::value) {
        detail::ReadTextMap(j, v);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
        } else {
            typename T::value_type e{};
            Read(j, e);
            v = std::move(e);
        }
    } else if constexpr (detail::IsShared<T>::value) {
        if (j.is_null()) {
            v.reset();
        } else {
            auto e = std::make_shared<typename T::element_type>();
            Read(j, *e);
            v = std::move(e);
        }
    } else {
        static_assert(Record<T>,
                      "no JSON mapping for this type: declare it with DAYNIGHT_JSON_RECORD_DECLARE");
        ReadRecord(j, v);
    }
}

template <class T>
void WriteText(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, Json>) {
        out += v.dump();
    } else if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendQuoted(out, v);
    } else if constexpr (std::is_enum_v<T>) {
        WriteText(out, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendDouble(out, static_cast<double>(v));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            AppendInteger(out, v);
        else
            AppendUnsigned(out, v);
    } else if constexpr (detail::IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& e : v) {
            if (!first) out += ',';
            first = false;
            WriteText(out, e);
        }
        out += ']';
    } else if constexpr (detail::IsTextMap<T>::value) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v) {
            if (!first) out += ',';
            first = false;
            AppendQuoted(out, k);
            out += ':';
            WriteText(out, e);
        }
        out += '}';
    } else if constexpr (detail::IsOptional<T>::value || detail::IsShared<T>::value) {
        if (v)
            WriteText(out, *v);
        else
            out += "null";
    } else {
        static_assert(Record<T>,
                      "no JSON mapping for this type: declare it with DAYNIGHT_JSON_RECORD_DECLARE");
        WriteRecordText(out, v);
    }
}

// Reads the member `name` of the object `j` into `field`; a missing or null member leaves it alone.
template <class T>
void ReadMember(const Json& j, const char* name, T& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    KeepingScope* keeping = KeepingScope::Active();
    if (!keeping) {
        try {
            Read(*it, field);
        } catch (const RecordError& e) {
            throw RecordError(std::string("member \"") + name + "\": " + e.what());
        }
        return;
    }
    // Every reader builds its value apart and assigns it whole, so a failed one leaves the default.
    const std::size_t mark = keeping->Enter(name);
    try {
        Read(*it, field);
    } catch (const RecordError& e) {
        keeping->Note(e.what(), "it keeps its default");
    }
    keeping->Leave(mark);
}

}  // namespace engine::json

#define DAYNIGHT_JSON_WRITE_FIELD(field)                                                           \
    ::engine::json::Write(                                                                         \
        static_cast<::engine::json::Json::object_t&>(object).emplace_back(#field, nullptr).second, \
        value.field);
#define DAYNIGHT_JSON_TEXT_FIELD(field)                                                           \
    text.append(first ? "{\"" #field "\":" : ",\"" #field "\":", sizeof("{\"" #field "\":") - 1); \
    first = false;                                                                                \
    ::engine::json::WriteText(text, value.field);
#define DAYNIGHT_JSON_COUNT_FIELD(field) +1
#define DAYNIGHT_JSON_READ_FIELD(field) ::engine::json::ReadMember(json, #field, value.field);

// Defines the mapping declared with DAYNIGHT_JSON_RECORD_DECLARE; in the record's namespace.
#define DAYNIGHT_JSON_RECORD(Type, ...)                                                                      \
    void WriteRecord(::engine::json::Json& json, const Type& value) {                                        \
        json = ::engine::json::Json::object();                                                               \
        auto& object = json.get_ref<::engine::json::Json::object_t&>();                                      \
        object.reserve(0 NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DAYNIGHT_JSON_COUNT_FIELD, __VA_ARGS__))); \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DAYNIGHT_JSON_WRITE_FIELD, __VA_ARGS__))                    \
    }                                                                                                        \
    void WriteRecordText(std::string& text, const Type& value) {                                             \
        bool first = true;                                                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DAYNIGHT_JSON_TEXT_FIELD, __VA_ARGS__))                     \
        text += '}';                                                                                         \
    }                                                                                                        \
    void ReadRecord(const ::engine::json::Json& json, Type& value) {                                         \
        ::engine::json::ExpectObject(json, #Type);                                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DAYNIGHT_JSON_READ_FIELD, __VA_ARGS__))                     \
    }
