#pragma once
// The key-value save store: texts under keys in one SQLite database file. Every statement binds its
// values; the journal is write-ahead, so a crash of the process keeps each value either as it was or
// as written, never half of it. Failures throw IoError naming the file. Main thread only.
//
// Damage (a file that is no database, or pages that cannot be read), whether found at open or by a
// later read or write, is handled alike: logged with its cause, the file set aside beside itself as
// it was found, under a name that no earlier set-aside copy has ("<file>.damaged", then
// "<file>.damaged-2", ...), and replaced by a new store holding every row that could still be read;
// the operation that found it then runs again on the new store. Damage found inside a group fails
// the group (its writes roll back) and the store is replaced at the next operation after it.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/IoError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The store found its file damaged (thrown only where the store cannot replace it at once: in a group).
class StoreDamagedError : public IoError {
public:
    using IoError::IoError;
};

class KeyValueStore {
public:
    // Opens the database file, creating it and its table when missing. The folder must exist. Throws
    // IoError when the file is a folder, a link to nothing or read-only, when it cannot be opened or
    // created, and when another program keeps it locked for longer than `busyWait`.
    explicit KeyValueStore(std::string filePath,
                           std::chrono::milliseconds busyWait = std::chrono::seconds(2));
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::string& FilePath() const { return path_; }

    std::optional<std::string> Get(std::string_view key);
    bool Has(std::string_view key);
    // Outside a group each call is one committed statement.
    void Set(std::string_view key, std::string_view value);
    void Delete(std::string_view key);  // nothing when the key is absent
    void Clear();                       // deletes every key
    std::vector<std::string> Keys();    // in ascending byte order

    // Where this store set its damaged files aside, oldest first.
    const std::vector<std::string>& SetAsideFiles() const { return setAside_; }

    // Groups writes into one transaction. Groups nest: only the outermost commits, and an outermost
    // group left without Commit (an exception, a return) rolls back every write inside it.
    class Group {
    public:
        explicit Group(KeyValueStore& store);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
        void Commit();

    private:
        KeyValueStore* store_;
        bool done_ = false;
    };
    bool InGroup() const { return groupDepth_ > 0; }

private:
    friend class Group;
    void Open();
    void Close();
    void Exec(const char* sql, const char* what);
    sqlite3_stmt* Prepare(const char* sql);
    [[noreturn]] void Fail(std::string_view what);
    // Runs `op`; damage it finds outside a group replaces the store, and `op` runs once more.
    template <class Op>
    auto Guarded(Op op);
    void Replace();

    std::string path_;
    std::chrono::milliseconds busyWait_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    int groupDepth_ = 0;
    bool damaged_ = false;  // found damaged inside a group; replaced at the next operation
    std::string damage_;    // what found it
    std::vector<std::string> setAside_;
};

// The process-wide default store: the file "SaveStore.db" in the persistent data folder, opened on
// first use and opened again when that folder changes.
namespace SaveStore {
KeyValueStore& Default();
std::string DefaultFilePath();
// Erases the default store whole: its file goes. Inside a group it deletes every key instead, so the
// erase commits or rolls back with the group.
void DeleteDefaultFile();
// Closes the default store (tests, and before a fork).
void Reset();
}  // namespace SaveStore

}  // namespace engine
