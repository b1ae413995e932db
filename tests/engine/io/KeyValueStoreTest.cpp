#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/platform/Application.h"
#include "tests/support/TestWorld.h"

using namespace engine;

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
        store.Set(odd, odd);
        store.Set("empty", "");
        EXPECT_EQ(store.Get(odd), odd);
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.Get("Item0"), "{\"a\":2}");
    EXPECT_EQ(store.Get("empty"), "");
    EXPECT_EQ(store.Keys().size(), 3u);
    store.Delete("Item0");
    store.Delete("never");
    EXPECT_FALSE(store.Has("Item0"));
    store.Clear();
    EXPECT_TRUE(store.Keys().empty());
}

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
    SaveStore::DeleteDefaultFile();
    EXPECT_FALSE(Files::FileExists(dataDir + "/SaveStore.db"));
    EXPECT_FALSE(SaveStore::Default().Has("k"));

    const std::string other = dataDir + "/other";
    Application::SetPersistentDataPath(other);
    SaveStore::Default().Set("k", "elsewhere");
    EXPECT_TRUE(Files::FileExists(other + "/SaveStore.db"));
    Application::SetPersistentDataPath(dataDir);
    EXPECT_FALSE(SaveStore::Default().Has("k"));
}

TEST_F(KeyValueStoreTest, UnusableFileIsAClearError) {
    Files::WriteAllText(dataDir + "/bad.db", std::string(4096, 'x'));
    try {
        KeyValueStore store(dataDir + "/bad.db");
        FAIL() << "a file that is not a database opened";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.db"), std::string::npos) << e.what();
    }
}

}  // namespace
