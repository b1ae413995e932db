// The save store's costs against SQLite alone, measured in the same run on the same table:
// - SaveObject of an "Item" bag of 50 stacks, end to end, against writing the same text straight in;
// - Init over the eleven documents of a full save, against reading their twelve texts straight out;
// - an import of 1,000 and of 4,000 small documents, and Init over 10,000 and 40,000 of them: both
//   must grow in step with the size (4x the documents, about 4x the time), never with its square.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/save/SaveManager.h"

namespace benchrecords {
// Times calls into the save manager and, as floors, bare prepared SQLite statements on the table
// that the store itself created. A benchmark first makes a temporary data folder, then fills the
// save through SaveManager, and the two floors also release the store and reopen its file through
// RawTable. The manager, the store and the application's data path are process-wide, so the folder
// object must outlive the other steps and clears that state at both ends. The benchmark names
// registered here are looked up again as strings in main, which pairs them into ratios.
struct CellData {
    std::string itemId;
    int count = 0;
};
DAYNIGHT_JSON_RECORD_DECLARE(CellData);
DAYNIGHT_JSON_RECORD(CellData, itemId, count)

struct BagSaveData {
    std::vector<CellData> itemList;
};
DAYNIGHT_JSON_RECORD_DECLARE(BagSaveData);
DAYNIGHT_JSON_RECORD(BagSaveData, itemList)
}  // namespace benchrecords

namespace {

using game::Json;
using game::SaveManager;

// A data folder of its own for the run.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "daynight-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string's own buffer, so the path can be
        // copied only after this call.
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
        // Set before Init runs, since the save's file is looked for under this path; the reset
        // then drops what an earlier benchmark left in the manager.
        engine::Application::SetPersistentDataPath(path);
        SaveManager::Reset();
    }
    ~Folder() {
        // The manager and the store let go of the save before its folder is deleted. The error
        // code overload keeps a failed removal from throwing out of a destructor.
        SaveManager::Reset();
        engine::SaveStore::Reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

benchrecords::BagSaveData Bag() {
    benchrecords::BagSaveData bag;
    const char* names[] = {"旧卫衣", "旧木刀",   "旧戒指", "史莱姆凝胶", "铁矿石",
                           "木材",   "西侧钥匙", "火种",   "草药",       "骨头"};
    // The ten names repeat, so the index is appended to keep the ids distinct: i = 0 gives 旧卫衣0
    // with count 1, i = 10 gives 旧卫衣10 with count 11, and the last is 骨头49 with count 50.
    for (int i = 0; i < 50; ++i)
        bag.itemList.push_back({std::string(names[i % 10]) + std::to_string(i), i + 1});
    return bag;
}

// Raw SQLite on the store's own file and table, with the store's settings.
class RawTable {
public:
    // The kv table must already exist, because both statements are compiled against it here;
    // callers therefore save through SaveManager first.
    explicit RawTable(const std::string& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // This setting belongs to the connection and is not stored in the file, unlike WAL mode,
        // so it has to be given again here.
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value "
                           "= excluded.value",
                           -1, &set_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &get_, nullptr);
    }
    ~RawTable() {
        // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while one is
        // still open.
        sqlite3_finalize(set_);
        sqlite3_finalize(get_);
        sqlite3_close(db_);
    }
    void Set(const std::string& key, const std::string& value) {
        // SQLITE_STATIC makes SQLite read the caller's bytes without a copy, so both strings must
        // stay alive until the step is done.
        sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(set_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        // No transaction is open, so each step commits by itself and one call costs one whole
        // write.
        if (sqlite3_step(set_) != SQLITE_DONE) std::abort();
        // A statement that has been stepped must be reset before it can be bound again.
        sqlite3_reset(set_);
    }
    // Gives the value's length in bytes; a missing key gives 0, as an empty value does.
    std::size_t Get(const std::string& key) {
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::size_t n = 0;
        // The length is taken before the reset, which ends access to the row.
        if (sqlite3_step(get_) == SQLITE_ROW) n = static_cast<std::size_t>(sqlite3_column_bytes(get_, 0));
        sqlite3_reset(get_);
        return n;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
};

void BM_SaveObjectItem(benchmark::State& state) {
    Folder folder;
    SaveManager::Init();
    benchrecords::BagSaveData bag = Bag();
    // Both entries are saved once before timing, so the loop updates a document that already
    // exists.
    SaveManager::Save("Item", "SystemSave", Json::parse(R"({"isNew":false})"));
    SaveManager::SaveObject("Item", "Bag", bag);
    int n = 0;
    for (auto _ : state) {
        // One count changes per pass, so no save repeats the text before it: pass 0 raises stack 0
        // from 1 to 2, and pass 50 raises it to 3.
        bag.itemList[static_cast<std::size_t>(n++ % 50)].count += 1;
        SaveManager::SaveObject("Item", "Bag", bag);
    }
}
BENCHMARK(BM_SaveObjectItem)->Name("save_object_item");

void BM_SaveFloor(benchmark::State& state) {
    Folder folder;
    SaveManager::Init();
    benchrecords::BagSaveData bag = Bag();
    SaveManager::Save("Item", "SystemSave", Json::parse(R"({"isNew":false})"));
    // The texts that the measured loop writes, changing as they do there: SQLite skips rewriting a
    // value with identical bytes, which would make the floor no write at all.
    std::vector<std::string> texts;
    // Passes 0 to 49 raise each stack once and 50 to 63 raise the first fourteen again, so all 64
    // texts differ, also where the timed loop wraps from the last to the first.
    for (int n = 0; n < 64; ++n) {
        bag.itemList[static_cast<std::size_t>(n % 50)].count += 1;
        SaveManager::SaveObject("Item", "Bag", bag);
        texts.push_back(*engine::SaveStore::Default().Get("Item0"));
    }
    // The store is released before a second connection opens the same file, so the floor is
    // measured without it.
    engine::SaveStore::Reset();
    RawTable raw(engine::SaveStore::DefaultFilePath());
    std::size_t n = 0;
    for (auto _ : state) raw.Set("Item0", texts[n++ % texts.size()]);
}
BENCHMARK(BM_SaveFloor)->Name("save_floor");

// The eleven documents of a full save, as the game writes them.
void WriteFullSave() {
    SaveManager::Init();
    auto j = [](const char* text) { return Json::parse(text); };
    SaveManager::Save(
        "Setting", "data",
        j(R"({"soundVolume":0.5,"musicVolume":0.30000001192092896,"inputType":0,"isSetLanguage":false,"language":"cn","frameLevel":1,"resolutionLevel":3,"openScreenEfx":true,"bloodEfx":false,"groundEfx":true,"cameraType":0,"canShake":true,"dayNightButton":false})"));
    Json map = Json::object();
    // Indexing creates the missing objects on the way; the keys run from Slime0_-52000 to
    // Slime390000_-52000.
    for (int i = 0; i < 40; ++i)
        map["enemySaveDatas"]["Slime" + std::to_string(i * 10000) + "_-52000"] =
            j(R"({"isDie":false,"_isDie":false})");
    for (int i = 0; i < 20; ++i)
        map["sceneItemSaveData"]["Lever" + std::to_string(i * 10000) + "_0"] = j(R"({"isOn":true})");
    SaveManager::Save("MapSaveData", "data", map);
    Json bag;
    engine::json::Write(bag, Bag());
    SaveManager::Save("Item", "SystemSave", j(R"({"isNew":false})"));
    SaveManager::Save("Item", "Bag", bag);
    SaveManager::Save("ItemManager", "Data", j(R"({"itemCounts":{"火种":1,"西侧钥匙":1,"铁矿石":12}})"));
    // Saves that share a first argument land in one document, so these eight tasks add one to the
    // total, as the four SaveBuild points do.
    for (int i = 0; i < 8; ++i)
        SaveManager::Save("TaskDynamicData", "task" + std::to_string(i), j(R"({"state":2,"progress":3})"));
    SaveManager::Save(
        "Player", "Data",
        j(R"({"health":100.0,"position":[12.5,0.0,-3.25],"equips":{"武器槽":"旧木刀","盔甲槽":"旧卫衣","饰品1":"旧戒指"}})"));
    for (const char* p : {"初始之地", "东侧营地", "西侧营地", "终点"})
        SaveManager::Save("SaveBuild", p, j(R"({"isActive":true})"));
    SaveManager::Save("AD", "Data", j(R"({"noAdCardEndTime":0,"noAdForever":false})"));
    SaveManager::Save("LoginSaveData", "data", j(R"({"userId":"player-1","lastLoginTime":1766800000})"));
    SaveManager::Save("payData", "PayRecord", j("[1766800000,1766800100]"));
    SaveManager::Save("payData", "ChargeRecord", j(R"([{"amount":6,"time":1766800000}])"));
    SaveManager::Save("PayDatas", "data", j("[]"));
}

void BM_InitFullSave(benchmark::State& state) {
    Folder folder;
    WriteFullSave();
    for (auto _ : state) SaveManager::Init();
    // Read after the loop, so the export is not timed.
    state.counters["documents"] = static_cast<double>(SaveManager::ExportAll().second.size());
}
BENCHMARK(BM_InitFullSave)->Name("init_full_save");

void BM_InitFloor(benchmark::State& state) {
    Folder folder;
    WriteFullSave();
    // The list of names has a key of its own, and each document's key is its name plus "0": 1 + 11
    // = 12 reads per pass.
    std::vector<std::string> keys = {"AllFileName0"};
    for (const std::string& name : SaveManager::ExportAll().first) keys.push_back(name + "0");
    // The names must be exported before this reset, while the manager and store are still in use.
    engine::SaveStore::Reset();
    RawTable raw(engine::SaveStore::DefaultFilePath());
    for (auto _ : state)
        for (const std::string& k : keys) benchmark::DoNotOptimize(raw.Get(k));
}
BENCHMARK(BM_InitFloor)->Name("init_floor");

// A whole save of `n` small documents, as an import receives it.
Json ManyDocuments(int n) {
    // Starts as an object, so n = 0 gives an empty save and not null.
    Json data = Json::object();
    for (int i = 0; i < n; ++i)
        data["Doc" + std::to_string(i)] = Json::parse(R"({"data":{"isOn":true,"count":3},"saveCount":1})");
    return data;
}

void BM_ImportDocuments(benchmark::State& state) {
    Folder folder;
    engine::Application::SetPlaying(true);
    SaveManager::Init();
    const Json data = ManyDocuments(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The import consumes its argument, so each pass needs a fresh copy, made while the clock
        // is stopped.
        state.PauseTiming();
        Json copy = data;
        state.ResumeTiming();
        // A refusal is reported as an error, so that its time cannot pass for that of a completed
        // import.
        if (!SaveManager::ImportData(std::move(copy))) state.SkipWithError("the import was refused");
    }
    // The flag is process-wide and later benchmarks run in the same process, so it is put back.
    engine::Application::SetPlaying(false);
}
// Each Arg is appended to the name, giving import_documents/1000 and import_documents/4000, the
// strings main asks for.
BENCHMARK(BM_ImportDocuments)->Name("import_documents")->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_InitDocuments(benchmark::State& state) {
    Folder folder;
    engine::Application::SetPlaying(true);
    SaveManager::Init();
    // The import only prepares the stored documents; it stays outside the loop, which times Init
    // alone.
    SaveManager::ImportData(ManyDocuments(static_cast<int>(state.range(0))));
    engine::Application::SetPlaying(false);
    for (auto _ : state) SaveManager::Init();
    state.counters["documents"] = static_cast<double>(SaveManager::ExportAll().second.size());
}
BENCHMARK(BM_InitDocuments)->Name("init_documents")->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Each row holds a caption, the measured benchmark, the one it is divided by and the expected
    // figure. Renaming a benchmark or changing an Arg means changing its string here too.
    return bench::RunWithRatios(
        argc, argv,
        {{"SaveObject of \"Item\" (50 stacks) / SQLite write", "save_object_item", "save_floor",
          "at most 1.1x"},
         {"Init of a full save (11 documents) / SQLite reads", "init_full_save", "init_floor", "at most 2x"},
         {"Import of 4,000 / of 1,000 documents", "import_documents/4000", "import_documents/1000",
          "about 4x"},
         {"Init over 40,000 / over 10,000 documents", "init_documents/40000", "init_documents/10000",
          "about 4x"}});
}
