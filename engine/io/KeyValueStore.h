#pragma once
// The key-value save store: texts under keys in one SQLite database file. Every statement binds its
// values; the journal is write-ahead, so a crash of the process keeps each value either as it was or
// as written, never half of it. Failures throw IoError. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/IoError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The file exists but is not a readable database.
class StoreDamagedError : public IoError {
public:
    using IoError::IoError;
};

class KeyValueStore {
public:
    // Opens the database file, creating it and its table when missing. The folder must exist. Throws
    // StoreDamagedError when the file is not a database.
    explicit KeyValueStore(std::string filePath);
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
    void Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    [[noreturn]] void Fail(std::string_view what) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    int groupDepth_ = 0;
};

// The process-wide default store: the file "SaveStore.db" in the persistent data folder, opened on
// first use and opened again when that folder changes. A damaged file is logged, kept aside as
// "SaveStore.db.damaged" and replaced by an empty store.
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
