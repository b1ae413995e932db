#include "engine/io/KeyValueStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <utility>

#include "engine/io/Files.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"

namespace engine {

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";

int Size(std::string_view s) {
    if (s.size() > static_cast<std::size_t>(0x7fffffff)) throw IoError("value too large for the save store");
    return static_cast<int>(s.size());
}

// Statements are reused; this puts one back into its reusable state whatever happened.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

}  // namespace

KeyValueStore::KeyValueStore(std::string filePath) : path_(std::move(filePath)) {
    const int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw IoError("cannot open the save store \"" + path_ + "\": " + msg);
    }
    try {
        sqlite3_busy_timeout(db_, 2000);
        Exec("PRAGMA journal_mode=WAL");
        // In WAL mode NORMAL keeps every commit atomic across a crash of the process; only a power cut
        // may lose the last commits, and never corrupts the file.
        Exec("PRAGMA synchronous=NORMAL");
        Exec(kSchema);
        get_ = Prepare("SELECT value FROM kv WHERE key = ?1");
        set_ = Prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        del_ = Prepare("DELETE FROM kv WHERE key = ?1");
    } catch (...) {
        sqlite3_finalize(get_);
        sqlite3_finalize(set_);
        sqlite3_finalize(del_);
        sqlite3_close(db_);
        throw;
    }
}

KeyValueStore::~KeyValueStore() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(del_);
    sqlite3_close(db_);
}

void KeyValueStore::Fail(std::string_view what) const {
    const int rc = sqlite3_errcode(db_);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
        throw StoreDamagedError(std::string(what) + " in the save store \"" + path_ + "\": " + sqlite3_errmsg(db_));
    throw IoError(std::string(what) + " in the save store \"" + path_ + "\": " + sqlite3_errmsg(db_));
}

void KeyValueStore::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

sqlite3_stmt* KeyValueStore::Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail(sql);
    return s;
}

std::optional<std::string> KeyValueStore::Get(std::string_view key) {
    StatementUse use(get_);
    if (sqlite3_bind_text(get_, 1, key.data(), Size(key), SQLITE_TRANSIENT) != SQLITE_OK) Fail("cannot bind");
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("cannot read");
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    const int n = sqlite3_column_bytes(get_, 0);
    return std::string(text ? text : "", static_cast<std::size_t>(n));
}

bool KeyValueStore::Has(std::string_view key) { return Get(key).has_value(); }

void KeyValueStore::Set(std::string_view key, std::string_view value) {
    StatementUse use(set_);
    if (sqlite3_bind_text(set_, 1, key.data(), Size(key), SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_bind_text(set_, 2, value.data(), Size(value), SQLITE_STATIC) != SQLITE_OK)
        Fail("cannot bind");
    if (sqlite3_step(set_) != SQLITE_DONE) Fail("cannot write");
}

void KeyValueStore::Delete(std::string_view key) {
    StatementUse use(del_);
    if (sqlite3_bind_text(del_, 1, key.data(), Size(key), SQLITE_STATIC) != SQLITE_OK) Fail("cannot bind");
    if (sqlite3_step(del_) != SQLITE_DONE) Fail("cannot delete");
}

void KeyValueStore::Clear() { Exec("DELETE FROM kv"); }

std::vector<std::string> KeyValueStore::Keys() {
    sqlite3_stmt* s = Prepare("SELECT key FROM kv ORDER BY key");
    std::vector<std::string> keys;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) Fail("cannot list the keys");
    return keys;
}

KeyValueStore::Group::Group(KeyValueStore& store) : store_(&store) {
    if (store_->groupDepth_ == 0) store_->Exec("BEGIN IMMEDIATE");
    ++store_->groupDepth_;
}

void KeyValueStore::Group::Commit() {
    if (done_) return;
    if (store_->groupDepth_ == 1) store_->Exec("COMMIT");
    done_ = true;
    --store_->groupDepth_;
}

KeyValueStore::Group::~Group() {
    if (done_) return;
    if (--store_->groupDepth_ == 0) sqlite3_exec(store_->db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

namespace SaveStore {
namespace {
std::unique_ptr<KeyValueStore>& Current() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
const RegisteredReset kReset{[] { Reset(); }};
}  // namespace

std::string DefaultFilePath() { return Application::PersistentDataPath() + "/SaveStore.db"; }

KeyValueStore& Default() {
    auto& store = Current();
    const std::string path = DefaultFilePath();
    if (!store || store->FilePath() != path) {
        store.reset();
        Files::CreateDirectories(Application::PersistentDataPath());
        try {
            store = std::make_unique<KeyValueStore>(path);
        } catch (const StoreDamagedError& e) {
            // Kept, not deleted: what it held may still be recovered by hand.
            Log::Error(std::string("the save store is damaged and was set aside: ") + e.what());
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::error_code ec;
                std::filesystem::rename(Files::PathOf(path + suffix), Files::PathOf(path + ".damaged" + suffix), ec);
            }
            store = std::make_unique<KeyValueStore>(path);
        }
    }
    return *store;
}

void DeleteDefaultFile() {
    auto& store = Current();
    if (store && store->InGroup()) {
        store->Clear();
        return;
    }
    store.reset();
    const std::string path = DefaultFilePath();
    for (const char* suffix : {"", "-wal", "-shm"}) Files::DeleteFile(path + suffix);
}

void Reset() { Current().reset(); }

}  // namespace SaveStore

}  // namespace engine
