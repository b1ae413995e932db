/*
 * Pins down how the save manager stores documents: which copy it reads, which slot it writes, how
 * stamps grow, and what it does with damaged data. Many tests plant texts in an in-memory
 * back-end, call `Init` to load them, and then look at the loaded values, the log and the order of
 * writes. A document is stored under its name followed by a slot number, and the index
 * `AllFileName` is kept in the same way. Index and documents share one counter, so the expected
 * stamps depend on the exact order of writes. The tests on failing writes and reads use the real
 * key-value store instead.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/io/JsonRecord.h"
#include "engine/io/KeyValueStore.h"
#include "game/save/SaveManager.h"
#include "tests/engine/io/FaultyDisk.h"
#include "tests/save/SaveFixture.h"

using namespace game;
using engine::LogLevel;

namespace {

// A small record with one text and one number, enough to see each member keep its value or fall
// back to its default on its own.
struct Cell {
    std::string itemId;
    int count = 0;
};
DAYNIGHT_JSON_RECORD_DECLARE(Cell);
DAYNIGHT_JSON_RECORD(Cell, itemId, count)

class SaveManagerTest : public savetest::SaveTest {
protected:
    // `Doc(11, 1)` gives `{"v":1,"saveCount":11}`.
    static std::string Doc(std::int64_t stamp, int value) {
        return R"({"v":)" + std::to_string(value) + R"(,"saveCount":)" + std::to_string(stamp) + "}";
    }
    // `names` has to end with a comma unless it is empty, because the stamp follows it directly:
    // `"D":null,` with stamp 1 gives `{"D":null,"saveCount":1}`.
    static std::string Index(std::int64_t stamp, const std::string& names) {
        return "{" + names + R"("saveCount":)" + std::to_string(stamp) + "}";
    }
};

TEST_F(SaveManagerTest, FirstWriteListsTheDocumentThenStampsEachCopyFromOneCounter) {
    auto& m = UseMemory(1);
    SaveManager::Init();
    SaveManager::SaveObject("Item", "Bag", Cell{"火种", 2});
    // The index goes first and takes stamp 1, and the document follows with 2.
    EXPECT_EQ(m.writes, (std::vector<std::string>{"AllFileName0", "Item0"}));
    EXPECT_EQ(Parse(m.texts["AllFileName0"]), Parse(R"({"Item":null,"saveCount":1})"));
    EXPECT_EQ(Parse(m.texts["Item0"]), Parse(R"({"Bag":{"itemId":"火种","count":2},"saveCount":2})"));

    // Counts rise across documents; the index is written only for a new name.
    SaveManager::Save("Player", "Data", 1);
    // `Player` is a new name and costs two stamps, 3 for the index and 4 for itself. `Item` is
    // already listed, so this save costs only stamp 5.
    SaveManager::Save("Item", "SystemSave", nullptr);
    EXPECT_EQ(Parse(m.texts["AllFileName0"]), Parse(R"({"Item":null,"Player":null,"saveCount":3})"));
    EXPECT_EQ(Parse(m.texts["Player0"])["saveCount"], 4);
    EXPECT_EQ(Parse(m.texts["Item0"])["saveCount"], 5);
    EXPECT_EQ(SaveManager::SaveCount(), 5);

    // A new process reads everything back, and the counter goes on above every stamp read.
    auto stored = std::make_shared<savetest::MemorySave>(m);
    // The back-end was copied first because `SaveManager::saveMethod` holds the shared pointer
    // that keeps `m` alive; after the reset `m` must not be used.
    SaveManager::Reset();
    SaveManager::saveMethod = stored;
    SaveManager::Init();
    EXPECT_EQ(SaveManager::SaveCount(), 5);
    auto cell = SaveManager::LoadObject<Cell>("Item", "Bag");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->itemId, "火种");
    // A value saved as null, a missing key and a missing document look the same to the caller: a
    // null pointer.
    EXPECT_EQ(SaveManager::LoadObject<Cell>("Item", "SystemSave"), nullptr) << "saved as null";
    EXPECT_EQ(SaveManager::LoadObject<Cell>("Item", "nothing"), nullptr);
    EXPECT_EQ(SaveManager::LoadObject<Cell>("Nowhere", "Bag"), nullptr);
    EXPECT_EQ(SaveManager::Load("Player", "Data"), 1);
    EXPECT_TRUE(SaveManager::Load("Player", "none").is_null());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(SaveManagerTest, NewestReadableCopyWinsAndTheNextWriteGoesToTheFollowingSlot) {
    // One document `D` with three slots; `nullopt` leaves a slot without any text.
    struct Case {
        std::vector<std::optional<std::string>> slots;
        int value;     // the value loaded, or -1 for none
        int nextSlot;  // where the next write goes
        bool oldFile;  // usingOldFile raised
        bool crash;    // dataCrash raised
    };
    // In the first case the stamps are 10, 11 and 9: slot 1 wins and the next write goes to slot
    // 2. When slot 1 is damaged and slot 0 is loaded, the next write goes to slot 1, over the
    // damage, and the good copy survives it. Without any loaded copy, writing starts at slot 0.
    // Damage in all the texts present raises `dataCrash`, but `null` or empty texts count as no
    // data and raise nothing.
    const std::vector<Case> cases = {
        {{Doc(10, 0), Doc(11, 1), Doc(9, 2)}, 1, 2, false, false},
        {{Doc(5, 0), Doc(5, 1), std::nullopt}, 1, 2, false, false},  // equal stamps: the later slot
        {{Doc(7, 0), "{\"v\":1,", Doc(3, 2)}, 0, 1, true, false},    // the newest is damaged text
        {{Doc(4, 0), "[1,2]", std::nullopt}, 0, 1, true, false},     // not an object: unreadable
        {{"garbage", std::nullopt, "{"}, -1, 0, false, true},
        {{"null", std::nullopt, ""}, -1, 0, false, false},                 // null and empty: no candidate
        {{R"({"v":3})", std::nullopt, std::nullopt}, 3, 1, false, false},  // no stamp counts as 0
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Clears the counter and the loaded documents of the case before, which would otherwise
        // shift the stamps.
        SaveManager::Reset();
        log.Clear();
        auto& m = UseMemory(3);
        m.texts["AllFileName0"] = Index(1, R"("D":null,)");
        for (int s = 0; s < 3; ++s)
            if (cases[i].slots[s]) m.texts["D" + std::to_string(s)] = *cases[i].slots[s];
        int oldFile = 0, crash = 0;
        // The callbacks must be set before `Init`, because loading is what raises them.
        SaveManager::usingOldFile = [&] { ++oldFile; };
        SaveManager::dataCrash = [&] { ++crash; };
        SaveManager::Init();

        const auto v = SaveManager::Load("D", "v");
        EXPECT_EQ(v.is_null() ? -1 : v.get<int>(), cases[i].value);
        EXPECT_EQ(oldFile, cases[i].oldFile ? 1 : 0);
        EXPECT_EQ(crash, cases[i].crash ? 1 : 0);
        EXPECT_EQ(log.Contains(LogLevel::Error, "D数据使用了旧数据"), cases[i].oldFile);
        EXPECT_EQ(log.Contains(LogLevel::Error, "D数据已经崩溃"), cases[i].crash);
        const std::int64_t before = SaveManager::SaveCount();
        SaveManager::Save("D", "v", 99);
        // The last write is the one to look at, since a document without a loaded copy has the
        // index written before it.
        EXPECT_EQ(m.writes.back(), "D" + std::to_string(cases[i].nextSlot));
        EXPECT_GT(Parse(m.texts[m.writes.back()])["saveCount"].get<std::int64_t>(), before);
    }
}

TEST_F(SaveManagerTest, DamagedOnlyCopyLogsTheFailureAndTheOwnerStartsAfresh) {
    auto& m = UseMemory(1);
    // `Setting` is listed with a damaged copy and `Gone` with none at all; the two are reported
    // differently.
    m.texts["AllFileName0"] = Index(3, R"("Setting":null,"Gone":null,)");
    m.texts["Setting0"] = R"({"data":{"count":)";
    SaveManager::Init();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "存档错误 fileName + save  "));
    // The parse failure is logged before the verdict on the document, so the log gives the cause
    // first.
    EXPECT_LT(log.IndexOf("存档错误"), log.IndexOf("Setting数据已经崩溃"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Gone存档正文不存在  置空"));
    EXPECT_EQ(SaveManager::LoadObject<Cell>("Setting", "data"), nullptr);

    // The first value saved into a listed document without a copy makes it anew, in slot 0.
    SaveManager::SaveObject("Gone", "k", Cell{"a", 1});
    // The highest stamp read is 3, from the index. The index is written again with 4 and the
    // document follows with 5.
    EXPECT_EQ(Parse(m.texts["Gone0"]), Parse(R"({"k":{"itemId":"a","count":1},"saveCount":5})"));
    EXPECT_EQ(Parse(m.texts["AllFileName0"]), Parse(R"({"Setting":null,"Gone":null,"saveCount":4})"))
        << "the name is listed once";
}

TEST_F(SaveManagerTest, MembersStayAsTheyWereReadUntilTheyChange) {
    auto& m = UseMemory(1);
    m.texts["AllFileName0"] = Index(1, R"("D":null,)");
    // Brings together a byte order mark, blanks around tokens, a number with a trailing zero, an
    // escaped character, a repeated member and a final line break. All of it must load without an
    // error.
    m.texts["D0"] =
        "\xef\xbb\xbf {\"a\" : {\"x\":1.50, \"s\":\"\\u4e2d\"},\"b\":[1, 2],\"b\":[3],\"saveCount\":3}\n";
    SaveManager::Init();
    EXPECT_EQ(SaveManager::SaveCount(), 3);
    // Reading decodes the member: `1.50` equals 1.5 and the escape equals the character itself.
    EXPECT_EQ(SaveManager::Load("D", "a"), Parse(R"({"x":1.5,"s":"中"})"));
    EXPECT_EQ(SaveManager::Load("D", "b"), Parse("[3]")) << "a repeated member: the last value";
    // Changes nothing but `c`. The stamp goes from 3 to 4 in its old place, and the new member is
    // added at the end.
    SaveManager::Save("D", "c", 1);
    // The untouched member is written back byte for byte; the repeated one once, in its first place.
    EXPECT_EQ(m.texts["D0"], R"({"a":{"x":1.50, "s":"\u4e2d"},"b":[3],"saveCount":4,"c":1})");
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(SaveManagerTest, ADamagedCopyIsKeptAsideBeforeItsSlotIsWrittenAgain) {
    auto& m = UseMemory(2);
    m.texts["AllFileName0"] = Index(1, R"("Setting":null,"D":null,)");
    m.texts["Setting0"] = R"({"data":{"count":)";  // the only copy: the owner starts afresh
    m.texts["D0"] = Doc(4, 7);
    m.texts["D1"] = "{\"v\":8,\"saveCount\":5";  // the newest copy: the older one is loaded
    SaveManager::Init();
    // The damaged text is put aside during `Init`, under the slot's key with `.damaged` added,
    // before any later write can replace it.
    EXPECT_EQ(m.texts["Setting0.damaged"], R"({"data":{"count":)");
    EXPECT_EQ(m.texts["D1.damaged"], "{\"v\":8,\"saveCount\":5");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Setting0: the damaged copy (17 bytes) is kept as \"Setting0.damaged\""));
    EXPECT_LT(log.IndexOf("存档错误"), log.IndexOf("kept as \"Setting0.damaged\""));
    EXPECT_EQ(SaveManager::LoadObject<Cell>("Setting", "data"), nullptr);
    EXPECT_EQ(SaveManager::Load("D", "v"), 7);

    // The defaults and the next write replace the damaged copies; what was kept stays.
    SaveManager::SaveObject("Setting", "data", Cell{"a", 1});
    SaveManager::Save("D", "v", 9);
    // The first two writes come from `Init`. Saving `Setting` anew writes the index, which moves
    // from slot 0 to slot 1, and then slot 0 of the document. `D` was loaded from slot 0, so its
    // next write goes to slot 1, where the damaged copy lies.
    EXPECT_EQ(m.writes,
              (std::vector<std::string>{"Setting0.damaged", "D1.damaged", "AllFileName1", "Setting0", "D1"}));
    EXPECT_EQ(m.texts["D1.damaged"], "{\"v\":8,\"saveCount\":5");
    // A kept copy is no document of its own, and the index stays as it was.
    SaveManager::Init();
    // The back-end lists the `.damaged` keys too, so the search for unlisted documents has to pass
    // over them.
    EXPECT_EQ(SaveManager::ExportAll().first, (std::vector<std::string>{"Setting", "D"}));

    // The same damage found again is not written again; newer damage replaces the copy kept.
    m.texts["Setting0"] = R"({"data":{"count":)";
    // Both slots of `Setting` are now damaged. The text in slot 0 equals the copy already kept and
    // is not written again; slot 1 has no kept copy yet.
    m.texts["Setting1"] = "garbage";
    m.writes.clear();
    SaveManager::Init();
    EXPECT_EQ(m.writes, (std::vector<std::string>{"Setting1.damaged"}));
    EXPECT_EQ(m.texts["Setting1.damaged"], "garbage");
}

TEST_F(SaveManagerTest, AnIndexThatCannotBeReadIsRebuiltFromTheDocumentsTheBackEndHolds) {
    // `damage` is a plain function pointer, which lambdas without a capture convert to.
    const struct {
        const char* what;
        void (*damage)(std::string& index);  // on the newest index copy; an empty text erases it
        bool canList;                        // whether the back-end can list what it holds
        std::vector<std::string> listed;
    } cases[] = {
        {"five bytes cut off", [](std::string& i) { i.resize(i.size() - 5); }, true, {"A", "B", "C"}},
        {"gone", [](std::string& i) { i.clear(); }, true, {"A", "B", "C"}},
        {"older than its documents",
         [](std::string& i) { i = R"({"C":null,"saveCount":1})"; },
         true,
         {"C", "A", "B"}},
        {"cut, on a back-end that cannot list", [](std::string& i) { i.resize(i.size() - 5); }, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveManager::Reset();
        auto& m = UseMemory(1);
        SaveManager::Init();
        SaveManager::Save("A", "k", 1);
        SaveManager::Save("B", "k", 2);
        SaveManager::Save("C", "k", 3);
        // By now the index carries stamp 5 and lists A, B and C in one slot, so there is no older
        // index copy to fall back on.
        c.damage(m.texts["AllFileName0"]);
        // Tells an index that is gone from one that exists as an empty text.
        if (m.texts["AllFileName0"].empty()) m.texts.erase("AllFileName0");
        m.canList = c.canList;
        log.Clear();
        SaveManager::Init();
        // Names that a readable index still lists come first, and the ones found in the back-end
        // follow. An index with only C therefore gives C, A, B.
        EXPECT_EQ(SaveManager::ExportAll().first, c.listed);
        // Without a list of keys nothing can be found again, so there is no rebuilt index to
        // check.
        if (c.listed.empty()) continue;
        EXPECT_EQ(SaveManager::Load("B", "k"), 2);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "AllFileName: the index did not list"));
        // The rebuilt index is written at once: the next start finds it whole.
        log.Clear();
        // A second start without any error shows that the repair was stored and not just held in
        // memory.
        SaveManager::Init();
        EXPECT_EQ(SaveManager::ExportAll().first, c.listed);
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    }
}

TEST_F(SaveManagerTest, OlderIndexCopyIsCompletedAndReplacesTheDamagedNewest) {
    auto& m = UseMemory(2);
    SaveManager::Init();
    SaveManager::Save("A", "k", 1);  // index in slot 0
    SaveManager::Save("B", "k", 2);  // index in slot 1
    // Leaves the copy in slot 0, which was written before B existed and lists A alone.
    m.texts["AllFileName1"] = "not json";
    SaveManager::Init();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "AllFileName数据使用了旧数据"));
    EXPECT_EQ(SaveManager::ExportAll().first, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "did not list 1 of the documents that the save holds (B)"));
    // Slot 0 supplied the index, so the next slot is 1. The good older copy is not touched by the
    // repair.
    EXPECT_EQ(m.writes.back(), "AllFileName1") << "the completed index goes over the damaged copy";
    // The stamps used so far are 1 and 3 for the index, 2 for A and 4 for B, so the completed
    // index gets 5.
    EXPECT_EQ(Parse(m.texts["AllFileName1"]), Parse(R"({"A":null,"B":null,"saveCount":5})"));
}

TEST_F(SaveManagerTest, AMemberOfTheWrongKindTakesItsDefaultAndTheRestOfTheRecordIsKept) {
    auto& m = UseMemory(1);
    m.texts["AllFileName0"] = Index(1, R"("Item":null,)");
    // The stored `Item` has a number where text belongs, text where a number belongs, a list
    // element that is no record, and a whole value of the wrong kind.
    m.texts["Item0"] =
        R"({"Bag":{"itemId":5,"count":3},"Bags":[{"itemId":"a","count":"x"},7,{"itemId":"b"}],)"
        R"("Other":[1],"saveCount":2})";
    SaveManager::Init();
    auto cell = SaveManager::LoadObject<Cell>("Item", "Bag");
    ASSERT_TRUE(cell);
    // The wrong `itemId` falls back to the empty text, and `count` beside it keeps its 3.
    EXPECT_EQ(cell->itemId, "");
    EXPECT_EQ(cell->count, 3);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, R"(存档损坏 Item  Bag  {"itemId":5,"count":3}  member "itemId": )"));

    auto cells = SaveManager::LoadObject<std::vector<Cell>>("Item", "Bags");
    ASSERT_TRUE(cells);
    // The 7 is dropped and `b` moves up to index 1, but the log messages give the positions in the
    // stored list, so `[1]` there means the dropped element.
    ASSERT_EQ(cells->size(), 2u) << "the element that is no record is left out";
    EXPECT_EQ((*cells)[0].itemId, "a");
    EXPECT_EQ((*cells)[0].count, 0);
    EXPECT_EQ((*cells)[1].itemId, "b");
    EXPECT_TRUE(log.Contains(LogLevel::Error, R"(member "[0].count")"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, R"(member "[1]")"));

    // With no object there is no member to rescue, so the result is null instead of a record full
    // of defaults.
    EXPECT_EQ(SaveManager::LoadObject<Cell>("Item", "Other"), nullptr) << "no object at all";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "存档损坏 Item  Other  [1]  Cell must be a JSON object"));
}

TEST_F(SaveManagerTest, HugeStampsNeverOverflowTheCounter) {
    auto& m = UseMemory(1);
    m.texts["AllFileName0"] = Index(1, R"("A":null,)");
    // This stamp is the largest unsigned 64-bit number. It is read as the signed maximum; wrapping
    // around would make it negative and turn the newest copy into the oldest.
    m.texts["A0"] = R"({"saveCount":18446744073709551615})";
    SaveManager::Init();
    EXPECT_EQ(SaveManager::SaveCount(), std::numeric_limits<std::int64_t>::max());
    // The counter stays at its maximum here, and the save still goes through.
    SaveManager::Save("A", "k", 1);
    EXPECT_EQ(SaveManager::SaveCount(), std::numeric_limits<std::int64_t>::max());

    // A floating stamp is truncated to a 32-bit integer.
    SaveManager::Reset();
    auto& f = UseMemory(1);
    f.texts["AllFileName0"] = Index(1, R"("A":null,)");
    f.texts["A0"] = R"({"saveCount":7.9e12})";
    SaveManager::Init();
    // 7.9e12 is beyond the 32-bit range and comes out as its maximum, 2147483647.
    EXPECT_EQ(SaveManager::SaveCount(), std::numeric_limits<std::int32_t>::max());
}

TEST_F(SaveManagerTest, DeleteFileForgetsTheDocumentAndItsCopies) {
    auto& m = UseMemory(2);
    SaveManager::Init();
    SaveManager::Save("A", "k", 1);
    // The second save of A fills its other slot, so there are two copies to delete.
    SaveManager::Save("A", "k", 2);
    SaveManager::Save("B", "k", 3);
    SaveManager::DeleteFile("A");
    EXPECT_FALSE(m.texts.contains("A0"));
    EXPECT_FALSE(m.texts.contains("A1"));
    // Both copies have to be gone and not just the index entry: `Init` lists any document the
    // back-end still holds, so a leftover copy would bring A back.
    SaveManager::Init();
    EXPECT_EQ(SaveManager::ExportAll().first, (std::vector<std::string>{"B"}));
    SaveManager::DeleteFile("never");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "存档中没有never文件"));
}

TEST_F(SaveManagerTest, ADocumentThatCannotBeWrittenIsNotListed) {
    SaveManager::Init();  // the key-value store: the index and a new document land together
    SaveManager::Save("Kept", "k", 1);
    // The byte 0xFF is not valid UTF-8, so the document cannot be turned into JSON text. The
    // exception reaches the caller, and the new name must not stay in the list.
    EXPECT_ANY_THROW(SaveManager::Save("New", "k", std::string("\xFF")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "New文件保存数据出错"));
    EXPECT_EQ(SaveManager::ExportAll().first, (std::vector<std::string>{"Kept"}));
    // A record with such text is refused with its own exception type, and the document it was
    // meant for stays without the member, as the last check shows.
    EXPECT_THROW(SaveManager::SaveObject("Kept", "cell", Cell{"\xFF", 1}), engine::json::RecordError);
    // The name that failed can be used again straight away.
    SaveManager::Save("New", "k", 2);
    SaveManager::Init();
    EXPECT_EQ(SaveManager::ExportAll().first, (std::vector<std::string>{"Kept", "New"}));
    EXPECT_EQ(SaveManager::Load("New", "k"), 2);
    EXPECT_TRUE(SaveManager::Load("Kept", "cell").is_null());
}

TEST_F(SaveManagerTest, SlotRotationAndTheWriteRequestVariants) {
    UseMemory(3);
    // With three slots the next index is (i + 1) % 3, so 2 wraps to 0.
    EXPECT_EQ(SaveManager::SetSaveIndexNext(0), 1);
    EXPECT_EQ(SaveManager::SetSaveIndexNext(2), 0);
    SaveManager::Init();
    SaveManager::SaveValue_Sync("A", "a", 1);
    SaveManager::SaveValue_Async("A", "b", 2);
    SaveManager::SaveValue_Class("A", "c", 3);
    // Called right after the three requests without any wait, so the one made through
    // `SaveValue_Async` must have reached the back-end by then too.
    SaveManager::Init();
    EXPECT_EQ(SaveManager::Load("A", "a"), 1);
    EXPECT_EQ(SaveManager::Load("A", "b"), 2);
    EXPECT_EQ(SaveManager::Load("A", "c"), 3);
}

TEST_F(SaveManagerTest, AWriteTheStoreCannotTakeIsLoggedNotReportedAsSavedAndTheGameGoesOn) {
    testsupport::FaultyDisk disk;
    SaveManager::Init();
    ASSERT_TRUE(SaveManager::Save("Item", "Bag", 1));
    // From here on a write fails with a false result and a log entry, not an exception, so the
    // caller can go on playing.
    disk.full = true;
    EXPECT_FALSE(SaveManager::Save("Item", "Bag", 2));
    EXPECT_FALSE(SaveManager::SaveObject("New", "cell", Cell{"a", 1}));
    // One failure for `Item` and one for `New`; the log below must hold the same number.
    EXPECT_EQ(SaveManager::FailedWrites(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error, "database or disk is full"), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot save \"Item\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, engine::SaveStore::DefaultFilePath()));
    // Memory is now ahead of storage: the game sees 2 while the store still holds 1.
    EXPECT_EQ(SaveManager::Load("Item", "Bag"), 2) << "memory keeps the change";
    EXPECT_EQ(SaveManager::ExportAll().first, (std::vector<std::string>{"Item"}))
        << "nothing unstored is listed";

    disk.full = false;
    // A save writes the whole document, so storing `Other` also stores the `Bag` value that could
    // not be written before.
    ASSERT_TRUE(SaveManager::Save("Item", "Other", 3));
    SaveManager::Reset();
    // Resetting the store as well makes the next `Init` read from disk.
    engine::SaveStore::Reset();
    SaveManager::Init();
    EXPECT_EQ(SaveManager::Load("Item", "Bag"), 2) << "the next write of the document carried it";
    EXPECT_EQ(SaveManager::Load("Item", "Other"), 3);
    EXPECT_EQ(SaveManager::ExportAll().first, (std::vector<std::string>{"Item"}));
}

TEST_F(SaveManagerTest, AStoreThatCannotBeReadStopsInitInsteadOfPassingForAnEmptySave) {
    SaveManager::Init();
    SaveManager::Save("Setting", "data", Parse(R"({"language":"en"})"));
    // With the manager and the store both reset, the next `Init` has to open and read the store
    // while the fault is active.
    SaveManager::Reset();
    engine::SaveStore::Reset();
    {
        testsupport::FaultyDisk disk;
        disk.unreadable = true;
        try {
            SaveManager::Init();
            // Reached only when `Init` returns normally. Taking an unreadable store for an empty
            // one would let the next save start over and hide the player's data.
            ADD_FAILURE() << "Init passed over a store it could not read";
        } catch (const engine::IoError& e) {
            EXPECT_NE(std::string(e.what()).find(engine::SaveStore::DefaultFilePath()), std::string::npos)
                << e.what();
        }
        // Drops the store that was opened under the fault before `disk` goes out of scope, so the
        // `Init` below opens it anew.
        engine::SaveStore::Reset();
    }
    SaveManager::Init();
    // The language saved before the fault is still there, so the failed start changed nothing in
    // the store.
    EXPECT_EQ(SaveManager::Load("Setting", "data")["language"], "en");
}

}  // namespace
