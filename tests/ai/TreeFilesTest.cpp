/*
 * Walks the AI folder under the asset root and loads each .json file in it through
 * BehaviourTree::Load, with the enemy tasks registered beforehand. It then checks from the
 * collected file names that four enemy kinds each have a day and a night tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/ai/BehaviourTree.h"
#include "engine/assets/AssetRegistry.h"
#include "game/ai/EnemyTasks.h"
#include "tests/support/TestWorld.h"

namespace {

using TreeFilesTest = testsupport::EngineTest;

// Every tree file of the game is read as the game reads it, so a typo in one fails here.
TEST_F(TreeFilesTest, EveryBehaviourTreeUnderTheAssetsLoads) {
    game::RegisterEnemyTasks();
    const std::filesystem::path root = std::filesystem::path(engine::Assets::Root()) / "AI";
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The address is relative to the asset root and uses forward slashes on every platform, so
        // a file directly in the folder becomes "AI/Melee_Day.json".
        const std::string address =
            std::filesystem::relative(entry.path(), engine::Assets::Root()).generic_string();
        EXPECT_NE(engine::BehaviourTree::Load(address), nullptr) << address;
        // Only the stem is kept, so a tree may sit in any subfolder.
        names.insert(entry.path().stem().string());
    }
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    for (const char* kind : {"Melee", "Gunner", "Sky", "Boss"})
        for (const char* time : {"_Day", "_Night"})
            EXPECT_TRUE(names.count(std::string(kind) + time)) << kind << time << " has no tree";
}

}  // namespace
