/*
 * Converts the player's record to and from JSON and passes it to SaveManager for storing. The
 * equipment map has its own conversions: one builds a JSON object, one appends the same pairs as
 * text, and one reads them back.
 */
#include "game/actors/PlayerSaveData.h"

#include "engine/io/JsonRecord.h"
#include "game/save/SaveManager.h"

namespace game {

DAYNIGHT_JSON_RECORD(PlayerSaveData, lastInteractiveSaveBuild, hp, equips)

void WriteRecord(engine::json::Json& json, const EquipSaveMap& value) {
    json = engine::json::Json::object();
    value.ForEach([&json](const std::string& slot, const std::string& id) { json[slot] = id; });
}

void WriteRecordText(std::string& text, const EquipSaveMap& value) {
    text += '{';
    bool first = true;
    value.ForEach([&](const std::string& slot, const std::string& id) {
        // The comma precedes every entry but the first, so an empty map gives just the two braces.
        if (!first) text += ',';
        first = false;
        engine::json::AppendQuoted(text, slot);
        text += ':';
        engine::json::AppendQuoted(text, id);
    });
    text += '}';
}

void ReadRecord(const engine::json::Json& json, EquipSaveMap& value) {
    engine::json::ExpectObject(json, "EquipSaveMap");
    // Filled aside and moved into value at the end, so an error thrown midway leaves value as it
    // was.
    EquipSaveMap out;
    engine::json::KeepingScope* keeping = engine::json::KeepingScope::Active();
    for (const auto& [slot, id] : json.items()) {
        if (id.is_string()) {
            out.Set(slot, id.get<std::string>());
            continue;
        }
        try {
            // Called for the error it throws, whose text goes into the note; without an active
            // scope the error goes on to the caller.
            engine::json::Mismatch(id, "a text");
        } catch (const engine::json::RecordError& e) {
            if (!keeping) throw;
            // Stored data: the entry is left out and the rest is read.
            const std::size_t mark = keeping->Enter(slot);
            keeping->Note(e.what(), "the entry is left out");
            keeping->Leave(mark);
        }
    }
    value = std::move(out);
}

bool PlayerSaveData::Save() const {
    return SaveManager::SaveObject("Player", "Data", *this);
}

}  // namespace game
