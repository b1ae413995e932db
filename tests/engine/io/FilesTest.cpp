#include <gtest/gtest.h>

#include <filesystem>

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
    EXPECT_EQ(Files::ReadAllText(file), "ok\xEF\xBF\xBD") << "BOM dropped, invalid byte replaced";
    EXPECT_TRUE(Files::DeleteFile(file));
    EXPECT_FALSE(Files::DeleteFile(file));
    EXPECT_THROW(Files::ReadAllText(file), IoError);
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNothingElse) {
    const std::string file = dataDir + "/export.json";
    Files::WriteAllTextAtomic(file, "first");
    Files::WriteAllTextAtomic(file, "second");
    EXPECT_EQ(Files::ReadAllText(file), "second");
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
    Files::DeleteDirectoryTree(tree + "/");
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_TRUE(Files::FileExists(outside + "/keep.txt"));
}

}  // namespace
