/*
 * Runs the file functions and the data folder lock against a real folder, dataDir, and looks at
 * what is left on disk afterwards. The tests cover text in UTF-8, writes that replace a file
 * whole, deletion that stops at links, the clearing of leftover temporary files and the rule of
 * one holder for a folder. The counts and lists compared here need dataDir to hold nothing but
 * what the test put there.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/io/DataFolderLock.h"
#include "engine/io/Files.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FilesTest : public testsupport::EngineTest {};

TEST_F(FilesTest, Utf8PathsAndTexts) {
    const std::string folder = dataDir + "/存档/子";
    Files::CreateDirectories(folder);
    EXPECT_TRUE(Files::DirectoryExists(folder));
    const std::string file = folder + "/数据.txt";
    Files::WriteAllText(file, "很长的文本 long text");
    Files::WriteAllText(file, "短");  // replaces, no tail left behind
    EXPECT_EQ(Files::ReadAllText(file), "短");
    Files::WriteAllText(file, "\xEF\xBB\xBFok\xFF");
    // The three leading bytes are the UTF-8 byte order mark. FF can occur nowhere in UTF-8, so it
    // is read as U+FFFD, whose bytes are EF BF BD.
    EXPECT_EQ(Files::ReadAllText(file), "ok\xEF\xBF\xBD") << "BOM dropped, invalid byte replaced";
    EXPECT_TRUE(Files::DeleteFile(file));
    // Deleting a file that is not there returns false, while reading it throws.
    EXPECT_FALSE(Files::DeleteFile(file));
    EXPECT_THROW(Files::ReadAllText(file), IoError);
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNothingElse) {
    const std::string file = dataDir + "/export.json";
    Files::WriteAllTextAtomic(file, "first");
    Files::WriteAllTextAtomic(file, "second");
    EXPECT_EQ(Files::ReadAllText(file), "second");
    // One entry means that neither write left a temporary file beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir), fs::directory_iterator{}), 1);
    EXPECT_THROW(Files::WriteAllTextAtomic(dataDir + "/no/such/folder/x", "x"), IoError);
}

TEST_F(FilesTest, TreeDeletionRemovesNestedFoldersButNeverFollowsLinks) {
    const std::string outside = dataDir + "/outside";
    Files::CreateDirectories(outside);
    Files::WriteAllText(outside + "/keep.txt", "keep");
    const std::string tree = dataDir + "/File";
    Files::CreateDirectories(tree + "/a/b");
    Files::WriteAllText(tree + "/a/b/x", "x");
    fs::create_directory_symlink(outside, tree + "/link");
    Files::DeleteDirectoryTree(tree);
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(Files::ReadAllText(outside + "/keep.txt"), "keep");
    Files::DeleteDirectoryTree(tree);  // nothing left: no error

    // A link in place of the folder itself: the link goes, the target stays.
    fs::create_directory_symlink(outside, tree);
    // With a slash at the end, the system resolves such a path to the link's target, so this form
    // could reach the folder outside.
    Files::DeleteDirectoryTree(tree + "/");
    // symlink_status looks at the link itself; a plain exists would follow it and report on the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_TRUE(Files::FileExists(outside + "/keep.txt"));
}

TEST_F(FilesTest, TemporaryFilesOfAKilledAtomicWriteAreTheOnlyOnesDeleted) {
    const char* leftovers[] = {"Preferences.json.tmp4242-0", "backup.json.tmp1-17"};
    // These names each miss part of the pattern: a number, a dash and a number after ".tmp",
    // nothing behind them, and a name in front.
    const char* kept[] = {"Preferences.json", "notes.tmp", "a.tmp12", "b.tmp-3",
                          "c.tmp1-",          "d.tmp1-2x", ".tmp1-2"};
    for (const char* name : leftovers) Files::WriteAllText(dataDir + "/" + name, "half");
    for (const char* name : kept) Files::WriteAllText(dataDir + "/" + name, "mine");
    Files::CreateDirectories(dataDir + "/File");
    Files::WriteAllText(dataDir + "/File/x.tmp1-2", "below");
    std::vector<std::string> removed = Files::DeleteTemporaryFiles(dataDir);
    // A folder is listed in no fixed order. Sorted by bytes, "P" comes before "b", which matches
    // leftovers.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed,
              (std::vector<std::string>{dataDir + "/" + leftovers[0], dataDir + "/" + leftovers[1]}));
    for (const char* name : kept) EXPECT_TRUE(Files::FileExists(dataDir + "/" + name)) << name;
    EXPECT_TRUE(Files::FileExists(dataDir + "/File/x.tmp1-2"));
}

TEST_F(FilesTest, ADataFolderIsHeldByOneHolderAtATime) {
    // A longer note from an earlier holder is replaced whole, not written over in part.
    Files::WriteAllText(dataDir + "/DataFolder.lock", "123456789012\n");
    {
        DataFolderLock first(dataDir);
        EXPECT_EQ(Files::ReadAllText(dataDir + "/DataFolder.lock"), std::to_string(::getpid()) + "\n");
        try {
            // The second holder is in the same process, so the lock must also exclude its own
            // process, whose number the message then names.
            DataFolderLock second(dataDir);
            FAIL() << "a second holder took the folder";
        } catch (const IoError& e) {
            EXPECT_EQ(std::string(e.what()), "the data folder \"" + dataDir +
                                                 "\" is in use by another program (process " +
                                                 std::to_string(::getpid()) + ")");
        }
    }
    DataFolderLock again(dataDir);  // free once its holder went
    EXPECT_THROW(DataFolderLock(dataDir + "/missing"), IoError);
}

}  // namespace
