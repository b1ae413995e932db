/*
 * Exercises a key-value store kept in a SQLite file: plain access, groups of writes that commit or
 * roll back as one, the shared default store, and files that can't be opened, written or read.
 * FaultyDisk plays a full or write-protected disk, a second SQLite connection plays another
 * program, and damage is made by overwriting a page while the store is closed. For the damage
 * tests, ValueOf fills the table so that each entry has a page to itself, and PageOf finds the
 * page to destroy. The store must then set the damaged file aside unchanged and carry on in a new
 * one with the entries that can still be read.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "tests/engine/io/FaultyDisk.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public testsupport::EngineTest {};

TEST_F(KeyValueStoreTest, KeepsTextsUnderKeysAcrossReopening) {
    const std::string path = dataDir + "/kv.db";
    {
        KeyValueStore store(path);
        EXPECT_EQ(store.Get("Item0"), std::nullopt);
        store.Set("Item0", "{\"a\":1}");
        store.Set("Item0", "{\"a\":2}");
        // Quotes, SQL and zero bytes are data, never part of a statement.
        const std::string odd = std::string("x'); DROP TABLE kv; --\0\xE4\xB8\xAD", 24);
        // The same text serves as key and as value, so both ways into a statement are tested.
        store.Set(odd, odd);
        store.Set("empty", "");
        EXPECT_EQ(store.Get(odd), odd);
    }
    // The first store closed at the end of its block, so what is read from here on comes from the
    // file.
    KeyValueStore store(path);
    EXPECT_EQ(store.Get("Item0"), "{\"a\":2}");
    // An empty text is a stored value, distinct from the nullopt of an absent key.
    EXPECT_EQ(store.Get("empty"), "");
    // Item0 was set twice but counts once, beside the odd key and "empty".
    EXPECT_EQ(store.Keys().size(), 3u);
    store.Delete("Item0");
    // Deleting a key that was never set is no error.
    store.Delete("never");
    EXPECT_FALSE(store.Has("Item0"));
    store.Clear();
    EXPECT_TRUE(store.Keys().empty());
}

// A group that is left without Commit undoes its writes. The exception leaves the outer group that
// way, so "c" vanishes too, although the inner group that wrote it had committed.
TEST_F(KeyValueStoreTest, GroupCommitsTogetherOrRollsBackTogether) {
    KeyValueStore store(dataDir + "/kv.db");
    store.Set("a", "old");
    try {
        KeyValueStore::Group group(store);
        store.Set("a", "new");
        store.Set("b", "new");
        {
            KeyValueStore::Group inner(store);
            store.Set("c", "new");
            inner.Commit();  // joins the outer group
        }
        throw std::runtime_error("crash in the middle");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store.Get("a"), "old");
    EXPECT_FALSE(store.Has("b"));
    EXPECT_FALSE(store.Has("c"));
    {
        KeyValueStore::Group group(store);
        store.Set("a", "new");
        // Steps inside a group apply in order: Clear takes away the "a" set just before it but not
        // the "b" set after it.
        store.Clear();
        store.Set("b", "new");
        group.Commit();
    }
    EXPECT_FALSE(store.Has("a"));
    EXPECT_EQ(store.Get("b"), "new");
}

TEST_F(KeyValueStoreTest, DefaultStoreFollowsTheDataFolderAndIsErasedWhole) {
    SaveStore::Default().Set("k", "v");
    EXPECT_TRUE(Files::FileExists(dataDir + "/SaveStore.db"));
    {
        KeyValueStore::Group group(SaveStore::Default());
        SaveStore::DeleteDefaultFile();  // inside a group: rows only, undone by the rollback
    }
    EXPECT_EQ(SaveStore::Default().Get("k"), "v");
    // Outside a group the same call removes the file itself, and the next use of Default() starts
    // with an empty store.
    SaveStore::DeleteDefaultFile();
    // This has to be checked before Default() is used again, since opening the store can create
    // the file anew.
    EXPECT_FALSE(Files::FileExists(dataDir + "/SaveStore.db"));
    EXPECT_FALSE(SaveStore::Default().Has("k"));

    const std::string other = dataDir + "/other";
    Application::SetPersistentDataPath(other);
    SaveStore::Default().Set("k", "elsewhere");
    EXPECT_TRUE(Files::FileExists(other + "/SaveStore.db"));
    Application::SetPersistentDataPath(dataDir);
    // Each folder has its own store: "elsewhere" stayed in the other folder, and the one here was
    // erased above.
    EXPECT_FALSE(SaveStore::Default().Has("k"));
}

TEST_F(KeyValueStoreTest, FilesThatCannotServeAreClearErrorsNamingThem) {
    const std::string path = dataDir + "/kv.db";
    const struct {
        const char* what;
        // Prepares the path before the store is opened. A plain function pointer is enough because
        // the lambdas capture nothing.
        void (*make)(const std::string& path);
        const char* fragment;
        bool readOnly = false;
    } cases[] = {
        {"a folder", [](const std::string& p) { Files::CreateDirectories(p); }, "is a folder"},
        {"a broken link", [](const std::string& p) { fs::create_symlink(p + ".gone/x", Files::PathOf(p)); },
         "is a link to a file that does not exist"},
        {"in a missing folder", [](const std::string&) {}, "cannot open the save store"},
        {"write-protected", [](const std::string& p) { KeyValueStore{p}.Set("k", "v"); }, "is read-only",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder "none" is never created, so opening a file inside it must fail.
        const std::string file =
            std::string(c.what) == "in a missing folder" ? dataDir + "/none/kv.db" : path;
        // Takes away what the case before left at the path, be it a folder, a link or a store.
        fs::remove_all(Files::PathOf(path));
        c.make(file);
        // Comes after `make`, so the write-protected case can first write a proper store on an
        // ordinary disk; only the second opening meets the read-only one.
        testsupport::FaultyDisk disk;
        disk.readOnly = c.readOnly;
        try {
            KeyValueStore store(file);
            ADD_FAILURE() << "opened";
        } catch (const IoError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(file), std::string::npos) << what;
            EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
        }
    }
}

TEST_F(KeyValueStoreTest, AFullDiskOrAForeignLockFailsTheWriteAndKeepsTheStoreWhole) {
    const std::string path = dataDir + "/kv.db";
    testsupport::FaultyDisk disk;
    KeyValueStore store(path, std::chrono::milliseconds(20));
    store.Set("kept", "old");
    disk.full = true;
    try {
        store.Set("kept", "new");
        ADD_FAILURE() << "a write on a full disk passed";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("database or disk is full"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    disk.full = false;
    // The same store object goes on working after the failed write, and the old value shows that
    // nothing of the new one got in.
    EXPECT_EQ(store.Get("kept"), "old");

    // Another program in the middle of a write keeps the file locked.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and the lock stays held until the COMMIT
    // further down, so the Set in between can't get it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO kv VALUES ('theirs', 'x')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    try {
        store.Set("kept", "new");
        ADD_FAILURE() << "a write past a foreign lock passed";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("database is locked"), std::string::npos) << e.what();
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The store needs no reopening once the lock is gone. That "theirs" can be read as well shows
    // that both connections worked on the same file.
    store.Set("kept", "new");
    EXPECT_EQ(store.Get("kept"), "new");
    EXPECT_EQ(store.Get("theirs"), "x");
}

// Forty entries whose values each fill most of a page, so that every table page holds one of them.
constexpr int kEntries = 40;
// Has to equal the page size of the store's file, because PageOf and the damage code find a page
// by multiplying its index by this.
constexpr std::size_t kPage = 4096;
// A value is a little over 3000 bytes long, so two of them need more than 6000 and can't share a
// page of 4096. The number at the start tells the values apart, so an entry carried over to the
// wrong key is noticed.
std::string ValueOf(int i) {
    return "value-" + std::to_string(i) + ";" + std::string(3000, static_cast<char>('a' + i % 26));
}

// Binary mode keeps the bytes as they are on disk, which the comparisons of set-aside copies need.
// A file that can't be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(Files::PathOf(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncates first, so a shorter content leaves no tail of the old file behind.
void PutBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(Files::PathOf(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The first page of the given b-tree page type (0x0D a table leaf, 0x0A an index leaf) that holds
// `marker`.
std::size_t PageOf(const std::string& db, char type, const std::string& marker) {
    // Pages are counted from zero, and page 0, which begins with the file header, is passed over;
    // that frees 0 to mean "not found". In the pages after it the first byte is the b-tree page
    // type. The file has to consist of whole pages, as a SQLite file does, or the last view would
    // reach past its end.
    for (std::size_t p = 1; p * kPage < db.size(); ++p) {
        const std::string_view page(db.data() + p * kPage, kPage);
        if (page[0] == type && page.find(marker) != std::string_view::npos) return p;
    }
    return 0;
}

// Each round builds a store of forty entries, ruins one page in its bytes, opens it again and lets
// `use` run into the damage. The set-aside copies pile up over the rounds on purpose, since their
// names and contents are checked against each other.
TEST_F(KeyValueStoreTest, DamageFoundAtOpenOrByAReadOrWriteCarriesTheReadableEntriesIntoANewStore) {
    const std::string path = dataDir + "/kv.db";
    const struct {
        const char* what;
        char pageType;  // the kind of page damaged; 0 for the schema after the file header
        int victim;     // the entry on the damaged page, or -1
        void (*use)(KeyValueStore& store);
        // Entries that must be gone afterwards. It stays empty for the write case, whose entry
        // gets a new value, and for the schema case, where `schemaLost` stands for all of them.
        std::vector<int> lost;
    } cases[] = {
        {"a table page, found by a read",
         0x0D,
         17,
         [](KeyValueStore& s) { EXPECT_EQ(s.Get("key-17"), std::nullopt); },
         {17}},
        {"a table page, found by a write",
         0x0D,
         17,
         [](KeyValueStore& s) { s.Set("key-17", "rewritten"); },
         {}},
        {"an index page, found by a read",
         0x0A,
         3,
         [](KeyValueStore& s) { EXPECT_EQ(s.Get("key-3"), ValueOf(3)); },
         {}},
        {"the schema, found at open", 0, -1, [](KeyValueStore&) {}, {}},
    };
    std::vector<std::pair<std::string, std::string>> asides;  // every set-aside copy and what it must hold
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The -wal and -shm files belong to the database of the round before and must not meet the
        // new one. The set-aside copies are left alone.
        for (const char* part : {"", "-wal", "-shm"}) Files::DeleteFile(path + part);
        {
            KeyValueStore fresh(path);
            for (int i = 0; i < kEntries; ++i) fresh.Set("key-" + std::to_string(i), ValueOf(i));
        }
        // Read only after `fresh` has closed, so that no entry is still waiting in a side file.
        std::string damaged = Bytes(path);
        // The file header stays whole, so the file is still recognised as a database and the fault
        // lies in the schema alone.
        std::size_t from = 100, to = kPage;  // the schema: page 1 after the header
        if (c.pageType != 0) {
            // In a table page the key stands right before its value.
            const std::string marker =
                "key-" + std::to_string(c.victim) + (c.pageType == 0x0D ? "value-" : "");
            // For entry 17 the table marker is "key-17value-", which no other entry contains. An
            // index leaf holds keys without their values, so there the bare key is looked for.
            const std::size_t page = PageOf(damaged, c.pageType, marker);
            ASSERT_NE(page, 0u);
            from = page * kPage;
            to = from + kPage;
        }
        // 0xA5 is no valid page type, so SQLite reports the page as malformed as soon as it reads
        // it.
        for (std::size_t i = from; i < to; ++i) damaged[i] = static_cast<char>(0xA5);
        PutBytes(path, damaged);

        log.Clear();
        KeyValueStore store(path);
        c.use(store);
        ASSERT_EQ(store.SetAsideFiles().size(), 1u);
        const std::string aside = store.SetAsideFiles()[0];
        // Copies set aside earlier keep their names, so the rounds give ".damaged", ".damaged-2",
        // ".damaged-3" and ".damaged-4".
        EXPECT_EQ(aside, path + ".damaged" + (asides.empty() ? "" : "-" + std::to_string(asides.size() + 1)));
        asides.emplace_back(aside, damaged);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "database disk image is malformed"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "set aside as \"" + aside + "\""));

        const bool schemaLost = c.pageType == 0;
        for (int i = 0; i < kEntries; ++i) {
            const bool lost = schemaLost || std::find(c.lost.begin(), c.lost.end(), i) != c.lost.end();
            const auto got = store.Get("key-" + std::to_string(i));
            // The write case is picked by the last word of its `what` text, so rewording that text
            // changes what is expected here. A victim of -1 matches no entry.
            if (i == c.victim && std::string(c.what).ends_with("write"))
                EXPECT_EQ(got, "rewritten");
            else if (lost)
                EXPECT_EQ(got, std::nullopt) << i;
            else
                EXPECT_EQ(got, ValueOf(i)) << i;
        }
        store.Set("after", "works");
        EXPECT_EQ(store.Get("after"), "works");
    }
    // Compared only after the last round, so a later replacement that wrote over an earlier copy
    // would show.
    for (const auto& [aside, bytes] : asides) EXPECT_EQ(Bytes(aside), bytes) << aside << " was overwritten";
}

TEST_F(KeyValueStoreTest, DamageFoundInAGroupFailsTheGroupAndTheStoreIsReplacedAfterIt) {
    const std::string path = dataDir + "/kv.db";
    {
        KeyValueStore fresh(path);
        for (int i = 0; i < kEntries; ++i) fresh.Set("key-" + std::to_string(i), ValueOf(i));
    }
    std::string bytes = Bytes(path);
    const std::size_t page = PageOf(bytes, 0x0D, "key-5value-");
    ASSERT_NE(page, 0u);
    // Zeroes serve as well as any other filling here, since 0 is no valid page type either.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(page * kPage),
              bytes.begin() + static_cast<std::ptrdiff_t>((page + 1) * kPage), '\0');
    PutBytes(path, bytes);
    // Leftovers of a replacement that a kill cut short go at open; earlier set-aside copies stay.
    for (const char* left : {".rebuilding", ".rebuilding-journal", ".damaged.partial"})
        PutBytes(path + left, "x");
    PutBytes(path + ".damaged", "an earlier copy");

    // Opening succeeds in spite of the damage, because the zeroed page is a table leaf that
    // nothing has read so far.
    KeyValueStore store(path);
    for (const char* left : {".rebuilding", ".rebuilding-journal", ".damaged.partial"})
        EXPECT_FALSE(fs::exists(Files::PathOf(path + left))) << left;
    try {
        KeyValueStore::Group group(store);
        store.Set("fresh", "x");
        // To replace key-5 the store has to reach the zeroed page, and that ends the group with
        // StoreDamagedError.
        store.Set("key-5", "y");
        ADD_FAILURE() << "the damage went unseen";
    } catch (const StoreDamagedError&) {
    }
    EXPECT_TRUE(store.SetAsideFiles().empty()) << "not replaced inside the group";
    // The order of these checks matters: no file was set aside when the group ended, and this
    // first access after it brings about the replacement that the next line sees.
    EXPECT_EQ(store.Get("fresh"), std::nullopt) << "the group rolled back";
    // The name ends in "-2" because the earlier copy already holds ".damaged".
    EXPECT_EQ(store.SetAsideFiles(), (std::vector<std::string>{path + ".damaged-2"}));
    EXPECT_EQ(Bytes(path + ".damaged"), "an earlier copy");
    EXPECT_EQ(store.Get("key-6"), ValueOf(6));
}

}  // namespace
