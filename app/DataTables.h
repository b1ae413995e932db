#pragma once
// Reading the level's data tables (JSON files under the asset root, read through the asset registry),
// with errors that name the file and the cause.

#include <fmt/format.h>

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/io/JsonRecord.h"

namespace app {

// A data table that cannot be used; what() names its file and the cause. A table the game cannot go on
// without lets it pass, and the program ends its start with it (exit status 1); the others are caught
// and logged.
class TableError : public engine::AssetError {
public:
    using engine::AssetError::AssetError;
};

// The file a table at `address` is read from, quoted, as messages name it.
std::string TableFile(const std::string& address);

// The rows of the table at `address`: the text asset there, parsed; `what` names the table in errors
// ("enemy kinds"). Throws TableError naming the file when there is none (or a folder or the like in its
// place), when it is no JSON, or when it is not an array.
engine::json::Json ReadTableRows(const std::string& address, const std::string& what);

// Each row of the table at `address` as `read` makes it of the row's JSON; a row that it refuses (with
// any exception) throws TableError naming the file, the row and the cause.
template <class Read>
auto ReadTable(const std::string& address, const std::string& what, Read read) {
    const engine::json::Json rows = ReadTableRows(address, what);
    std::vector<decltype(read(rows[0]))> out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        try {
            out.push_back(read(rows[i]));
        } catch (const std::exception& e) {
            throw TableError(fmt::format("{}: {} row {}: {}", what, TableFile(address), i, e.what()));
        }
    }
    return out;
}

// Members of a row, each required unless it says otherwise; a missing member or one of another kind
// throws std::invalid_argument naming the member, which the table's reader turns into a TableError
// naming the file and the row.
const engine::json::Json& Member(const engine::json::Json& row, const char* name);
std::string TextMember(const engine::json::Json& row, const char* name);
// A finite number, at least `least`.
float NumberMember(const engine::json::Json& row, const char* name, float least);
bool BoolMember(const engine::json::Json& row, const char* name);
// An array of texts; `optional` makes a missing member an empty list.
std::vector<std::string> TextsMember(const engine::json::Json& row, const char* name, bool optional = false);

}  // namespace app
