// Feeds arbitrary text to the save store: as the stored copy of documents and of the index (then
// loads the records, and checks the document split against the parser), or as a whole-save import (then
// checks that the export gives the same documents back). The first byte picks the road; the rest is the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/io/JsonSplit.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/MemorySave.h"
#include "game/save/MapSaveData.h"
#include "game/save/SaveManager.h"
#include "game/save/SettingData.h"

namespace {

using fuzzing::Check;

using game::Json;
using game::SaveManager;

using fuzzing::MemorySave;

std::shared_ptr<MemorySave> Fresh() {
    SaveManager::Reset();
    auto m = std::make_shared<MemorySave>();
    SaveManager::saveMethod = m;
    return m;
}

// The store splits a stored document without the parser: both must take the same texts, and each
// member's text must parse alone to the value that the parser gives the member.
void CheckSplit(const std::string& text) {
    std::optional<Json> parsed;
    try {
        parsed = engine::json::Parse(text);
    } catch (const std::exception&) {
    }
    const auto split = engine::json::SplitObject(text);
    Check(split.has_value() == (parsed && parsed->is_object()),
          "the split and the parser disagree on a text");
    if (!split) return;
    Json rebuilt = Json::object();
    for (const engine::json::SplitMember& member : *split)
        rebuilt[member.key] = engine::json::Parse(member.value);
    Check(rebuilt == *parsed, "the split members differ from the parsed ones");
}

void LoadDocuments(const std::string& text) {
    CheckSplit(text);
    auto m = Fresh();
    m->texts["AllFileName0"] = R"({"Setting":null,"MapSaveData":null,"Item":null,"saveCount":3})";
    m->texts["Setting0"] = text;
    m->texts["MapSaveData1"] = text;
    m->texts["Item0"] = text;
    SaveManager::Init();
    auto setting = SaveManager::LoadObject<game::SettingData>("Setting", "data");
    auto map = SaveManager::LoadObject<game::MapSaveData>("MapSaveData", "data");
    (void)SaveManager::Load("Item", "Bag");
    if (map) {
        // The record's text, as SaveObject writes it, must read back as the value writer's result.
        Json value;
        engine::json::Write(value, *map);
        std::string text2;
        engine::json::WriteText(text2, *map);
        Check(Json::parse(text2) == value, "the text writer and the value writer differ");
    }
    const std::int64_t before = SaveManager::SaveCount();
    if (setting) SaveManager::SaveObject("Setting", "data", *setting);
    if (map) map->Save();
    SaveManager::Save("Item", "Bag", 1);
    Check(SaveManager::SaveCount() >= before, "the counter went down");
    Check(SaveManager::Load("Item", "Bag") == 1, "a saved value did not load");
    if (setting) {
        auto again = SaveManager::LoadObject<game::SettingData>("Setting", "data");
        Check(
            again && again->language == setting->language && again->frameLevel == setting->frameLevel &&
                (again->soundVolume == setting->soundVolume || setting->soundVolume != setting->soundVolume),
            "a saved record read back differently");
    }

    // The same text as the only copy of the index.
    m = Fresh();
    m->texts["AllFileName1"] = text;
    SaveManager::Init();
    for (const std::string& name : SaveManager::ExportAll().first) (void)SaveManager::Load(name, "data");
}

void Import(const std::string& text) {
    Fresh();
    SaveManager::Init();
    SaveManager::Save("Old", "k", 1);
    Json data;
    try {
        data = engine::json::Parse(text);
    } catch (const std::exception&) {
        return;
    }
    if (!SaveManager::ImportData(data)) {
        Check(SaveManager::Load("Old", "k") == 1, "a refused import changed the save");
        return;
    }
    const Json exported = SaveManager::ExportData();
    // A document without members writes nothing, so it is not there to export.
    std::size_t written = 0;
    for (const auto& [name, doc] : data.items()) written += doc.empty() ? 0 : 1;
    Check(exported.size() == written, "the export lost or gained documents");
    for (const auto& [name, doc] : data.items()) {
        if (doc.empty()) continue;
        Check(exported.contains(name), "an imported document is missing");
        Json a = doc, b = exported[name];
        a.erase("saveCount");
        b.erase("saveCount");
        Check(a.dump() == b.dump(), "an imported document changed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::Application::SetPlaying(true);  // the wipe then erases only the back-end in use
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        LoadDocuments(text);
    else
        Import(text);
    return 0;
}
