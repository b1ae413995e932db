/*
 * Reads the table of remark rows, checking each row's shape, and collects the language keys of the
 * rows that match a received item. Matching relies on ReadRemark's checks: a loaded row has either
 * an id or a tag, not both.
 */
#include "app/PickupRemarks.h"

#include <algorithm>
#include <stdexcept>

#include "app/DataTables.h"
#include "engine/io/JsonRecord.h"

namespace app {

bool PickupRemark::Matches(const game::BagItemConfig& item) const {
    // A row with an id is decided by it alone; `tag` and `except` count only when the id is empty.
    if (!id.empty()) return item.id == id;
    return item.IsThisTag(tag) && std::find(except.begin(), except.end(), item.id) == except.end();
}

namespace {

PickupRemark ReadRemark(const engine::json::Json& row) {
    PickupRemark r;
    if (!row.is_object()) throw std::invalid_argument("the row is no object");
    // The two tests are equal when both members are present or both are missing, so one comparison
    // refuses both cases.
    if (row.contains("id") == row.contains("tag"))
        throw std::invalid_argument("it needs either an \"id\" or a \"tag\"");
    if (row.contains("id")) {
        r.id = TextMember(row, "id");
        if (row.contains("except"))
            throw std::invalid_argument("\"except\" goes with a \"tag\", not an \"id\"");
    } else {
        r.tag = TextMember(row, "tag");
        r.except = TextsMember(row, "except", true);
    }
    // Only one of the two was filled above, so the joined text is empty exactly when that one is.
    if ((r.id + r.tag).empty()) throw std::invalid_argument("its id or tag is empty");
    r.say = TextsMember(row, "say");
    if (r.say.empty()) throw std::invalid_argument("\"say\" is empty");
    return r;
}

}  // namespace

std::vector<PickupRemark> LoadPickupRemarks() {
    return ReadTable(kPickupRemarksTable, "pickup remarks", ReadRemark);
}

std::vector<std::string> RemarksOn(const std::vector<PickupRemark>& remarks,
                                   const game::BagItemConfig& item) {
    std::vector<std::string> keys;
    for (const PickupRemark& r : remarks)
        if (r.Matches(item)) keys.insert(keys.end(), r.say.begin(), r.say.end());
    return keys;
}

}  // namespace app
