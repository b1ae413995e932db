/*
 * Turns the text members of an item row into commands and tags, and later answers questions about
 * the row: its display texts, its tags and whether it can be crafted. Texts are fetched at each
 * call and not stored; canCreat likewise reads the bag's present counts through GM.
 */
#include "game/items/BagItemConfig.h"

#include <algorithm>
#include <cmath>

#include "game/core/GM.h"
#include "game/core/Mutilang.h"
#include "game/items/BagSystem.h"

namespace game {

void BagItemConfig::SetValueStr(std::string_view text, ValueCommandParser& parser) {
    valueChangeCommands = parser.GetValueCommadByString(text);
}

void BagItemConfig::SetTag(std::string_view text) {
    if (text.empty()) return;
    itemTags.clear();
    for (std::size_t pos = 0;;) {
        // "a,,b" gives "a", "" and "b"; a comma at the end gives a last empty tag.
        const std::size_t comma = text.find(',', pos);
        itemTags.emplace_back(
            text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
}

std::string BagItemConfig::GetName() const {
    return Mutilang::Get("ItemName_" + id);
}

std::string BagItemConfig::GetDesc() const {
    return Mutilang::Get("ItemDesc_" + id);
}

std::string BagItemConfig::GetDescWithValue() const {
    std::string out;
    for (const ValueChangeCommand& cmd : valueChangeCommands) {
        out += Mutilang::Get(cmd.valueName);
        switch (cmd.type) {
            // A value of -5 written as "5" shows "-5", and one written as "-5" shows "+-5".
            // signbit also catches negative zero, which a comparison with 0 would miss.
            case ValueChangeType::add:
                // A "name-value" line keeps its value as written and negates the command, so its sign is
                // the command's; a "name+-value" line has the sign in its value already.
                out += std::signbit(cmd.valueFloat()) && !cmd.valueOrg.starts_with('-') ? "-" : "+";
                break;
            case ValueChangeType::multi:
                out += "×";
                break;
            case ValueChangeType::set:
                out += "=";
                break;
        }
        out += cmd.valueOrg;
        out += '\n';
    }
    return out + GetDesc();
}

bool BagItemConfig::IsThisTag(std::string_view tag) const {
    return tag == "all" || std::find(itemTags.begin(), itemTags.end(), tag) != itemTags.end();
}

bool BagItemConfig::canCreat() const {
    if (!buildItem || buildItem->empty()) return false;
    const BagSystem* bagSystem = GM::ins ? GM::ins->bagSystem.get() : nullptr;
    const BagBase* bag = bagSystem ? bagSystem->GetContainer("Bag") : nullptr;
    // Without a bag each part counts as 0, so a need of 1 fails while a need of 0 passes.
    for (const auto& [part, need] : *buildItem)
        if ((bag ? bag->GetCount(part) : 0) < need) return false;
    return true;
}

}  // namespace game
