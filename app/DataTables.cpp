/*
 * Turns a JSON text asset into checked C++ values, in two layers of errors. ReadTableRows loads
 * and parses the asset and throws TableError naming the file. The member readers see just one row,
 * so they throw std::invalid_argument naming the member, and ReadTable in the header catches that
 * and adds the file and the row's index. The typed readers fetch their value through Member, so a
 * missing name is reported before a wrong type.
 */
#include "app/DataTables.h"

#include <cmath>
#include <exception>

#include "engine/assets/AssetRegistry.h"
#include "engine/io/JsonRecord.h"

namespace app {

using engine::json::Json;

std::string TableFile(const std::string& address) {
    return "\"" + engine::Assets::Root() + "/" + address + "\"";
}

Json ReadTableRows(const std::string& address, const std::string& what) {
    const auto text = engine::Assets::LoadText(address);
    if (!text) throw TableError(what + ": " + engine::Assets::WhyNoText(address));
    Json rows;
    try {
        rows = engine::json::Parse(text->text);
    } catch (const std::exception& e) {
        throw TableError(what + ": " + TableFile(address) + " is no JSON (" + e.what() + ")");
    }
    // ReadTable indexes the result by number, so a lone object at the top, though valid JSON, has
    // to stop here.
    if (!rows.is_array())
        throw TableError(what + ": " + TableFile(address) + " is no array of rows but " +
                         engine::json::KindName(rows));
    return rows;
}

// The result refers into `row` and is good while that JSON lives; ReadTable keeps the parsed rows
// alive for its whole loop.
const Json& Member(const Json& row, const char* name) {
    if (!row.is_object()) throw std::invalid_argument("the row is no object");
    const auto it = row.find(name);
    if (it == row.end()) throw std::invalid_argument(std::string("it has no \"") + name + "\"");
    return *it;
}

std::string TextMember(const Json& row, const char* name) {
    const Json& v = Member(row, name);
    if (!v.is_string()) throw std::invalid_argument(std::string("\"") + name + "\" is no text");
    return v.get<std::string>();
}

float NumberMember(const Json& row, const char* name, float least) {
    const Json& v = Member(row, name);
    if (!v.is_number()) throw std::invalid_argument(std::string("\"") + name + "\" is no number");
    const double d = v.get<double>();
    // Tested as a double, before the narrowing to float. `least` itself passes: with 0.01f, which
    // widens to slightly under 0.01, a written 0.01 is accepted.
    if (!std::isfinite(d) || d < least || d > 1e9)
        throw std::invalid_argument(std::string("\"") + name + "\" is out of range: " + v.dump());
    return static_cast<float>(d);
}

bool BoolMember(const Json& row, const char* name) {
    const Json& v = Member(row, name);
    if (!v.is_boolean()) throw std::invalid_argument(std::string("\"") + name + "\" is no true or false");
    return v.get<bool>();
}

std::vector<std::string> TextsMember(const Json& row, const char* name, bool optional) {
    // Optional covers an absent member alone: a null there still throws as no array, and a row
    // that is no object falls through to Member, which refuses it.
    if (optional && row.is_object() && !row.contains(name)) return {};
    const Json& v = Member(row, name);
    if (!v.is_array()) throw std::invalid_argument(std::string("\"") + name + "\" is no array of texts");
    std::vector<std::string> texts;
    for (const Json& e : v) {
        if (!e.is_string()) throw std::invalid_argument(std::string("\"") + name + "\" holds a non-text");
        texts.push_back(e.get<std::string>());
    }
    return texts;
}

}  // namespace app
