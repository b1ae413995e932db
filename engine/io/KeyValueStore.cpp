/*
 * Runs each read and write of a one-table SQLite store through Guarded, which can swap a damaged
 * database for a rebuilt one and run the operation again. A SQLite error reported through Fail
 * becomes either StoreDamagedError or a plain IoError, and the first kind leads to Replace.
 * Replace copies the old files aside, collects rows with Salvage, writes them with BuildStore,
 * renames the result into place and calls Open. Group shares groupDepth_ with Guarded, so a swap
 * waits until no transaction is open, with damaged_ remembering that it is due. SaveStore holds
 * one such store for the process and reopens it when the data folder changes.
 */
#include "engine/io/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "engine/io/Files.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"

namespace engine {

namespace {
namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
// The files that make up one database, each named after the main file.
constexpr const char* kParts[] = {"", "-wal", "-shm", "-journal"};
// A new store is built under this name beside the damaged one, then renamed over it.
constexpr const char* kRebuilding = ".rebuilding";
// A set-aside copy is written under its name with this ending, then renamed to it.
constexpr const char* kPartial = ".partial";

// SQLite takes lengths as int, and a negative length makes it read up to a NUL byte. A text of
// 2147483648 bytes would turn negative in the cast, so it is refused here.
int Size(std::string_view s) {
    if (s.size() > static_cast<std::size_t>(0x7fffffff)) throw IoError("value too large for the save store");
    return static_cast<int>(s.size());
}

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779
// (0x30B), and 779 & 0xff gives 11, SQLITE_CORRUPT. Comparing the whole code would miss such
// variants.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Statements are reused; this puts one back into its reusable state whatever happened.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        // Reset ends the statement's run, so a SELECT stopped after its first row no longer holds
        // its read transaction open. Clearing the bindings matters as well: values bound with
        // SQLITE_STATIC point into the caller's memory, which may be gone after the call.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

std::string Text(sqlite3_stmt* s, int column) {
    // The text is fetched before its byte count, because the fetch may convert the value and the
    // count must describe the converted form. Using the count rather than a terminator keeps NUL
    // bytes inside a value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

void RemovePart(const std::string& path) {
    // The error code is dropped on purpose of the signature: a part that does not exist is the
    // ordinary case, and callers get no report of a failed removal.
    std::error_code ec;
    fs::remove(Files::PathOf(path), ec);
}

// Every row that can still be read from a damaged database. A scan stops at the first page it cannot
// read, so the table is read from both ends, and rows between two bad pages are looked up one by one
// through the key index.
std::map<std::string, std::string> Salvage(sqlite3* db) {
    std::map<std::string, std::string> rows;
    // A query that cannot be prepared, or that stops on an error, just ends early. What earlier
    // rows gave is kept, so the scans add to each other and a partial result is normal.
    auto scan = [&](const char* sql, auto&& row) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return;
        Statement s(raw);
        while (sqlite3_step(s.get()) == SQLITE_ROW) row(s.get());
    };
    // emplace leaves an existing key alone, so a row met by both the forward and the backward scan
    // keeps the value read first.
    auto keep = [&](sqlite3_stmt* s) { rows.emplace(Text(s, 0), Text(s, 1)); };
    scan("SELECT key, value FROM kv ORDER BY rowid", keep);
    scan("SELECT key, value FROM kv ORDER BY rowid DESC", keep);
    std::vector<std::string> missing;
    auto note = [&](sqlite3_stmt* s) {
        std::string key = Text(s, 0);
        if (!rows.contains(key)) missing.push_back(std::move(key));
    };
    // With table pages 1 to 5 and pages 2 and 4 unreadable, the forward scan yields page 1 and the
    // backward scan page 5. The keys of page 3 can still come from the index, which holds the keys
    // apart from the table rows, and are then fetched singly below.
    scan("SELECT key FROM kv ORDER BY key", note);
    scan("SELECT key FROM kv ORDER BY key DESC", note);
    sqlite3_stmt* raw = nullptr;
    if (missing.empty()) return rows;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &raw, nullptr) != SQLITE_OK)
        return rows;
    Statement get(raw);
    // A key noted by both index scans is looked up twice, which emplace makes harmless. A lookup
    // that fails skips that key alone, and the reset readies the statement for the next one.
    for (const std::string& key : missing) {
        sqlite3_bind_text(get.get(), 1, key.data(), Size(key), SQLITE_STATIC);
        if (sqlite3_step(get.get()) == SQLITE_ROW) rows.emplace(key, Text(get.get(), 0));
        sqlite3_reset(get.get());
    }
    return rows;
}

// Writes `rows` into a new database file at `path`; throws IoError when it cannot.
void BuildStore(const std::string& path, const std::map<std::string, std::string>& rows) {
    // Clears an earlier attempt first; otherwise its rows could collide with the inserts, or its
    // journal could be applied to the new file.
    for (const char* part : kParts) RemovePart(path + part);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](const char* what) {
        // The message is copied before the close because its memory belongs to the connection.
        // With no connection at all, the text comes from the result code instead.
        const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw IoError(std::string(what) + " \"" + path + "\": " + msg);
    };
    if (rc != SQLITE_OK) fail("cannot create the new save store");
    // One transaction spans all the inserts, so they are committed together instead of each paying
    // for its own commit.
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("cannot write the new save store");
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO kv (key, value) VALUES (?1, ?2)", -1, &raw, nullptr) != SQLITE_OK)
        fail("cannot write the new save store");
    {
        // The inner scope finalizes the insert statement before the commit and the close;
        // sqlite3_close refuses a connection that still has statements.
        Statement put(raw);
        for (const auto& [key, value] : rows) {
            sqlite3_bind_text(put.get(), 1, key.data(), Size(key), SQLITE_STATIC);
            sqlite3_bind_text(put.get(), 2, value.data(), Size(value), SQLITE_STATIC);
            if (sqlite3_step(put.get()) != SQLITE_DONE) fail("cannot write the new save store");
            sqlite3_reset(put.get());
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("cannot write the new save store");
    sqlite3_close(db);
}

// Copies the file as it is to `to`, through a partial copy, so `to` never holds half of it.
void CopyWhole(const std::string& from, const std::string& to) {
    std::error_code ec;
    // A missing source is not an error: a store may well have no "-wal" file when Replace asks for
    // it to be copied.
    if (!fs::exists(Files::PathOf(from), ec)) return;
    const std::string partial = to + kPartial;
    fs::copy_file(Files::PathOf(from), Files::PathOf(partial), fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(Files::PathOf(partial), Files::PathOf(to), ec);
    if (ec) {
        RemovePart(partial);
        throw IoError("cannot set the damaged save store aside as \"" + to + "\": " + ec.message());
    }
}

// A rename is lasting across a power cut once the folder entry itself reaches the disk, hence the
// fsync on the folder. This is best effort: a folder that cannot be opened is passed over.
void SyncFolderOf(const std::string& path) {
    const std::string dir = Files::Utf8Of(Files::PathOf(path).parent_path());
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// What a kill in the middle of a replacement leaves: the new store half built, a partial copy.
void RemoveLeftovers(const std::string& path) {
    for (const char* part : kParts) RemovePart(path + kRebuilding + part);
    std::error_code ec;
    const fs::path file = Files::PathOf(path);
    const std::string prefix = Files::Utf8Of(file.filename()) + ".damaged";
    for (const auto& entry :
         fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec)) {
        const std::string name = Files::Utf8Of(entry.path().filename());
        // Both ends of the name must match. For "SaveStore.db", the file
        // "SaveStore.db.damaged-2.partial" is removed while the finished copy
        // "SaveStore.db.damaged-2" stays.
        if (name.starts_with(prefix) && name.ends_with(kPartial)) fs::remove(entry.path(), ec);
    }
}

}  // namespace

KeyValueStore::KeyValueStore(std::string filePath, std::chrono::milliseconds busyWait)
    : path_(std::move(filePath)), busyWait_(busyWait) {
    // Runs before the database is opened, so leftovers of an interrupted replacement are gone
    // before Replace might need the same names.
    RemoveLeftovers(path_);
    try {
        Open();
    } catch (const StoreDamagedError&) {
        Replace();
    }
}

KeyValueStore::~KeyValueStore() {
    Close();
}

void KeyValueStore::Open() {
    std::error_code ec;
    const fs::path p = Files::PathOf(path_);
    // symlink_status looks at the link itself while exists follows it, so the two together single
    // out a dangling link. The check comes before the open call, which is allowed to create files.
    if (fs::is_symlink(fs::symlink_status(p, ec)) && !fs::exists(p, ec))
        throw IoError("the save store \"" + path_ + "\" is a link to a file that does not exist");
    if (fs::is_directory(p, ec)) throw IoError("the save store \"" + path_ + "\" is a folder, not a file");
    const int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it carries the message
        // and still has to be closed.
        const std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        throw IoError("cannot open the save store \"" + path_ + "\": " + msg);
    }
    // SQLite falls back to reading only when the file cannot be written; every save would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Close();
        throw IoError("the save store \"" + path_ + "\" is read-only");
    }
    try {
        sqlite3_busy_timeout(db_, static_cast<int>(busyWait_.count()));
        Exec("PRAGMA journal_mode=WAL", "cannot open");
        // In WAL mode NORMAL keeps every commit atomic across a crash of the process; only a power cut
        // may lose the last commits, and never corrupts the file.
        Exec("PRAGMA synchronous=NORMAL", "cannot open");
        Exec(kSchema, "cannot open");
        get_ = Prepare("SELECT value FROM kv WHERE key = ?1");
        set_ = Prepare(
            "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
            "excluded.value");
        del_ = Prepare("DELETE FROM kv WHERE key = ?1");
    } catch (...) {
        Close();
        throw;
    }
}

void KeyValueStore::Close() {
    // Statements go before the connection, which would otherwise refuse to close. Finalizing or
    // closing null does nothing, and the pointers are nulled, so Close may run on a half-opened
    // store or twice. Replace also relies on db_ being null after a failed Open.
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(del_);
    get_ = set_ = del_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

void KeyValueStore::Fail(std::string_view what) {
    // Reads the connection's latest error, so Fail must follow the failing call directly, with no
    // other SQLite call on db_ in between.
    const int rc = sqlite3_extended_errcode(db_);
    std::string msg = std::string(what) + " the save store \"" + path_ + "\": " + sqlite3_errmsg(db_);
    // SQLite's words name the database; the player needs to know what to look at.
    if ((rc & 0xff) == SQLITE_READONLY) msg += " (the file or its folder cannot be written)";
    if ((rc & 0xff) == SQLITE_CANTOPEN) msg += " (the file or its folder cannot be opened)";
    if (IsDamage(rc)) {
        damaged_ = true;
        damage_ = msg;
        throw StoreDamagedError(msg);
    }
    throw IoError(msg);
}

void KeyValueStore::Replace() {
    // Copied now because damage_ is cleared before the log line at the end is written.
    const std::string cause = damage_;
    // Kept as found, not deleted: what it held may still be recovered by hand.
    const std::string aside = Files::UnusedPath(path_ + ".damaged");
    // Both files are copied before anything is changed. In write-ahead mode, committed rows may
    // still be in the "-wal" file alone, so the main file by itself could lack the newest ones.
    CopyWhole(path_, aside);
    CopyWhole(path_ + "-wal", aside + "-wal");

    std::map<std::string, std::string> rows;
    // Damage met by a later operation leaves the connection open for salvage. Damage met in Open
    // has already closed it, so a temporary connection is opened; if that fails too, the new store
    // starts without rows.
    if (db_) {
        rows = Salvage(db_);
    } else {
        sqlite3* raw = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path_.c_str(), &raw, flags, nullptr) == SQLITE_OK) rows = Salvage(raw);
        sqlite3_close(raw);
    }
    const std::string fresh = path_ + kRebuilding;
    // If this throws, the old file is still in place and damaged_ is still set, so the next
    // operation outside a group tries the replacement again.
    BuildStore(fresh, rows);
    Close();
    // The old log must go first: renamed over, a new store beside an old log would replay it.
    for (const char* part : kParts)
        if (*part) RemovePart(path_ + part);
    std::error_code ec;
    fs::rename(Files::PathOf(fresh), Files::PathOf(path_), ec);
    if (ec) throw IoError("cannot put the new save store in place of \"" + path_ + "\": " + ec.message());
    SyncFolderOf(path_);
    damaged_ = false;
    damage_.clear();
    setAside_.push_back(aside);
    Open();
    Log::Error("the save store \"" + path_ + "\" is damaged (" + cause + "); its " +
               std::to_string(rows.size()) +
               " readable entries were carried into a new store and the damaged file was set aside as \"" +
               aside + "\"");
}

template <class Op>
auto KeyValueStore::Guarded(Op op) {
    // Carries out a replacement that a group had to put off. Inside a group the exception is
    // passed on instead, because swapping the file would drop the open transaction and its earlier
    // writes.
    if (damaged_ && groupDepth_ == 0) Replace();
    try {
        return op();
    } catch (const StoreDamagedError&) {
        if (groupDepth_ > 0) throw;
    }
    Replace();
    // By now the first run has unwound, so its StatementUse is gone before Replace finalizes the
    // statements. The operation must pick up get_, set_ or del_ inside its own body, as these have
    // new values on this second run. A failure here goes to the caller.
    return op();
}

void KeyValueStore::Exec(const char* sql, const char* what) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(what);
}

sqlite3_stmt* KeyValueStore::Prepare(const char* sql) {
    // The caller owns the result: Open stores it for Close to finalize, while Keys wraps it in a
    // Statement.
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        Fail("cannot read");
    return s;
}

std::optional<std::string> KeyValueStore::Get(std::string_view key) {
    return Guarded([&]() -> std::optional<std::string> {
        StatementUse use(get_);
        if (sqlite3_bind_text(get_, 1, key.data(), Size(key), SQLITE_TRANSIENT) != SQLITE_OK)
            Fail("cannot use");
        const int rc = sqlite3_step(get_);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) Fail("cannot read");
        return Text(get_, 0);
    });
}

bool KeyValueStore::Has(std::string_view key) {
    // Reads the whole value to answer, and a key with an empty value counts as present.
    return Get(key).has_value();
}

void KeyValueStore::Set(std::string_view key, std::string_view value) {
    Guarded([&] {
        StatementUse use(set_);
        // SQLITE_STATIC spares a copy; the caller's views outlive the step, and StatementUse drops
        // the pointers on the way out.
        if (sqlite3_bind_text(set_, 1, key.data(), Size(key), SQLITE_STATIC) != SQLITE_OK ||
            sqlite3_bind_text(set_, 2, value.data(), Size(value), SQLITE_STATIC) != SQLITE_OK)
            Fail("cannot use");
        if (sqlite3_step(set_) != SQLITE_DONE) Fail("cannot write");
    });
}

void KeyValueStore::Delete(std::string_view key) {
    Guarded([&] {
        StatementUse use(del_);
        if (sqlite3_bind_text(del_, 1, key.data(), Size(key), SQLITE_STATIC) != SQLITE_OK) Fail("cannot use");
        if (sqlite3_step(del_) != SQLITE_DONE) Fail("cannot delete an entry of");
    });
}

void KeyValueStore::Clear() {
    Guarded([&] { Exec("DELETE FROM kv", "cannot clear"); });
}

std::vector<std::string> KeyValueStore::Keys() {
    return Guarded([&] {
        Statement s(Prepare("SELECT key FROM kv ORDER BY key"));
        // Built inside the operation, so a second run after a replacement starts from an empty
        // list instead of repeating keys.
        std::vector<std::string> keys;
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) keys.push_back(Text(s.get(), 0));
        if (rc != SQLITE_DONE) Fail("cannot list the keys of");
        return keys;
    });
}

KeyValueStore::Group::Group(KeyValueStore& store) : store_(&store) {
    // The depth is raised after BEGIN succeeds, so Guarded still sees depth 0 and can replace a
    // damaged store and begin again. IMMEDIATE takes the write lock up front, so waiting for
    // another writer happens here and not midway through the group.
    if (store_->groupDepth_ == 0) store_->Guarded([&] { store_->Exec("BEGIN IMMEDIATE", "cannot write"); });
    ++store_->groupDepth_;
}

void KeyValueStore::Group::Commit() {
    if (done_) return;
    // If COMMIT fails, done_ stays false and the depth is unchanged, so the destructor still rolls
    // back. An inner group merely lowers the depth; its writes stay pending with the outermost
    // one.
    if (store_->groupDepth_ == 1) store_->Exec("COMMIT", "cannot write");
    done_ = true;
    --store_->groupDepth_;
}

KeyValueStore::Group::~Group() {
    if (done_) return;
    // Calls SQLite directly and ignores the result, since Exec could throw from a destructor.
    // SQLite may also have rolled back by itself after an error.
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

std::string DefaultFilePath() {
    return Application::PersistentDataPath() + "/SaveStore.db";
}

KeyValueStore& Default() {
    auto& store = Current();
    // Compared without building the path: every save asks for the store.
    constexpr std::string_view kName = "/SaveStore.db";
    const std::string& folder = Application::PersistentDataPath();
    if (store) {
        const std::string& open = store->FilePath();
        // For the folder "/data", 5 + 13 = 18 characters match "/data/SaveStore.db". The length
        // test ensures that the two matching pieces cover the whole path with nothing between
        // them.
        if (open.size() == folder.size() + kName.size() && open.starts_with(folder) && open.ends_with(kName))
            return *store;
    }
    const std::string path = DefaultFilePath();
    if (!store || store->FilePath() != path) {
        // The old store is closed before the new one is opened, so references from earlier calls
        // to Default end here. If opening throws, the slot stays empty and the next call tries
        // again.
        store.reset();
        Files::CreateDirectories(Application::PersistentDataPath());
        store = std::make_unique<KeyValueStore>(path);
    }
    return *store;
}

void DeleteDefaultFile() {
    auto& store = Current();
    if (store && store->InGroup()) {
        store->Clear();
        return;
    }
    // Closes the database before its files are deleted. The side files go too, since an old log
    // must not be left beside a later store of the same name.
    store.reset();
    const std::string path = DefaultFilePath();
    for (const char* part : kParts) Files::DeleteFile(path + part);
}

void Reset() {
    Current().reset();
}

}  // namespace SaveStore

}  // namespace engine
