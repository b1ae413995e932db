/*
 * Checks how tasks take reports, pass, unlock, hand out rewards and keep their progress. A case
 * gives StartTasks a JSON table, sends reports with TriggerTask, and then looks at the task, its
 * record under TaskDynamicData, the log and the recorded refreshes and tips. Rewards go on to the
 * item manager, so cases that compare them call StartItems first. Each StartTasks makes a new
 * manager over the same store, which is how progress from an earlier manager comes back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/AssetRegistry.h"
#include "game/items/TaskManager.h"
#include "tests/items/CountsFixture.h"

using namespace game;
using engine::LogLevel;
using Texts = std::vector<std::string>;

namespace {

class TaskManagerTest : public counttest::CountsTest {
protected:
    // Without a pay type no task is withheld. Progress already stored under the same keys is read
    // back, so a case that needs a fresh start must delete it first.
    TaskManager& StartTasks(const std::string& table, std::optional<std::int32_t> payType = std::nullopt) {
        taskAsset = std::make_shared<engine::TextAsset>("tasks", table);
        gm->taskManager = std::make_shared<TaskManager>();
        gm->taskManager->Init(taskAsset.get(), payType);
        return *gm->taskManager;
    }
    // Dereferences without a check, so the key must exist; a case that expects a missing task
    // calls GetTaskByKey itself.
    TaskItem& Task(const std::string& key) { return *gm->taskManager->GetTaskByKey(key); }
    // Subscribes to the current manager only: call it after StartTasks, and again if StartTasks is
    // repeated.
    void RecordRefreshes() {
        gm->taskManager->OnTaskRefreshEvent.Add(
            *this, [this](TaskItem& t) { rec.Add("refresh " + t.configData.key); });
    }

    std::shared_ptr<engine::TextAsset> taskAsset;
};

TEST_F(TaskManagerTest, ReportsCountByTypeAndCompleteAtTheTarget) {
    // Type 1 adds up: 4, then 4 + 7 = 11, which passes 10. Type 2 keeps the largest report, so 5
    // after 7 changes nothing and is not stored; its row also shows that the spelling
    // functionTypeI is read. Type 3 takes only a report equal to the target, so 4 does not pass a
    // target of 3. Without a type the progress stays 0, yet each report is stored.
    const struct {
        const char* row;
        std::vector<std::int64_t> reports;
        std::vector<std::int64_t> progress;  // after each report
        std::vector<bool> saved;             // whether the report stored the record
        std::size_t passesAt;                // index of the completing report; npos: never
    } cases[] = {
        {R"({"key": "t", "functionType": 1, "value": 10})", {4, 7, 3}, {4, 11, 11}, {true, true, false}, 1},
        {R"({"key": "t", "functionTypeI": 2, "value": 10})", {7, 5, 12}, {7, 7, 12}, {true, false, true}, 2},
        {R"({"key": "t", "functionType": 3, "value": 3})", {4, 3}, {0, 3}, {false, true}, 1},
        {R"({"key": "t", "value": 5})", {7, 9}, {0, 0}, {true, true}, std::string::npos},
        {R"({"key": "t", "functionType": 1, "value": 10})",
         {std::numeric_limits<std::int64_t>::max(), 1},
         {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
         {true, false},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Every case uses the key "t", so the record of the previous one would otherwise be read
        // back.
        SaveManager::DeleteFile("TaskDynamicData");
        TaskManager& tasks = StartTasks(std::string("[") + c.row + "]");
        log.Clear();
        for (std::size_t i = 0; i < c.reports.size(); ++i) {
            const std::int64_t before = SaveManager::SaveCount();
            tasks.TriggerTask("t", c.reports[i]);
            EXPECT_EQ(Task("t").saveData.alreadyTriggerValue, c.progress[i]) << "report " << i;
            // npos is the largest size_t, so for a case that never completes this comparison is
            // false at every index.
            EXPECT_EQ(Task("t").IsPass(), i >= c.passesAt) << "report " << i;
            EXPECT_EQ(SaveManager::SaveCount() > before, c.saved[i]) << "report " << i;
        }
        EXPECT_EQ(log.Count(LogLevel::Info, "完成新任务t"), c.passesAt == std::string::npos ? 0u : 1u);
        // A last report that stored nothing is left out here; its row already expects no save.
        if (c.saved.back()) {
            EXPECT_EQ(SaveManager::Load("TaskDynamicData", "t")["alreadyTriggerValue"], c.progress.back());
        }
    }
}

TEST_F(TaskManagerTest, ALinkReportsToEachOfItsTasksThatIsNotPassed) {
    TaskManager& tasks = StartTasks(R"([
        {"key": "a", "functionType": 1, "value": 1, "valueLink": "L"},
        {"key": "L", "functionType": 1, "value": 1},
        {"key": "b", "functionType": 1, "value": 2, "valueLink": "L"}
    ])");
    ASSERT_EQ(tasks.linkTaskDic["L"].size(), 2u);
    // This one report passes a, whose target is 1, and brings b to 1 of 2.
    tasks.TriggerTask("L", 1);
    EXPECT_TRUE(Task("a").IsPass());
    EXPECT_EQ(Task("b").saveData.alreadyTriggerValue, 1);
    EXPECT_EQ(Task("L").saveData.alreadyTriggerValue, 0) << "a link key wins over a task of that key";
    const std::int64_t before = SaveManager::SaveCount();
    tasks.TriggerTask("L", 1);
    EXPECT_EQ(Task("a").saveData.alreadyTriggerValue, 1) << "a passed task is skipped";
    EXPECT_TRUE(Task("b").IsPass());
    // The single save belongs to b, as the passed a is not stored again.
    EXPECT_EQ(SaveManager::SaveCount(), before + 1);
    // Neither a direct report to a passed task nor one to an unknown key changes or stores
    // anything.
    tasks.TriggerTask("a", 5);
    tasks.TriggerTask("没有", 5);
    EXPECT_EQ(Task("a").saveData.alreadyTriggerValue, 1);
    EXPECT_EQ(SaveManager::SaveCount(), before + 1);
}

TEST_F(TaskManagerTest, RewardsAreHandedOutOnceInTheirOrderRoundedHalfToEven) {
    StartItems();
    TaskManager& tasks = StartTasks(R"([{"key": "r", "functionType": 1, "value": 1,
        "rewardJson": {"b": 5, "a": 7, "c": 2.9, "n": -5, "s": "x", "d": 3, "big": 5000000000}}])");
    RecordRefreshes();
    log.Clear();
    // The task is not passed yet, so the claim is refused with one log line and nothing is handed
    // out.
    tasks.GetReward(Task("r"), 0.5f);
    EXPECT_EQ(log.Texts(LogLevel::Info), (Texts{"不能领取该奖励False  False"}));

    tasks.TriggerTask("r", 1);
    log.Clear();
    tasks.GetReward(Task("r"), 0.5f);
    // Half of each count, in the order of the row: 5 gives 2.5 and so 2, 7 gives 3.5 and so 4, 3
    // gives 1.5 and so 2. Text counts as 0, and so does 5000000000, which does not fit 32 bits; it
    // is not cut to the maximum.
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (Texts{"获取任务奖励r", "添加物品b  2", "添加物品a  4", "添加物品c  1", "添加物品n  -2",
                     "添加物品s  0", "添加物品d  2", "添加物品big  0"}));
    // The events were not cleared after the completion, so the first refresh comes from passing
    // and the last from the claim, after the tips of the items.
    EXPECT_EQ(rec.Events().front(), "refresh r");
    EXPECT_EQ(rec.Events().back(), "refresh r");
    EXPECT_TRUE(SaveManager::Load("TaskDynamicData", "r")["alreadyGetReward"].get<bool>());

    log.Clear();
    tasks.GetReward(Task("r"), 1);
    EXPECT_EQ(log.Texts(LogLevel::Info), (Texts{"不能领取该奖励True  True"}));
    // A second payout at factor 1 would have added 7 more.
    EXPECT_EQ(gm->itemManager->GetItemCount("a"), 4);
}

TEST_F(TaskManagerTest, RoundingTakesTheNearestWholeNumberAndHalvesToEven) {
    // The two values next to 2.5 show that only an exact half goes to the even side. Numbers
    // beyond the range stop at its ends, and NaN gives 0.
    const struct {
        float value;
        std::int32_t rounded;
    } cases[] = {{2.5f, 2},
                 {3.5f, 4},
                 {-2.5f, -2},
                 {-3.5f, -4},
                 {0.5f, 0},
                 {1.5f, 2},
                 {2.4999998f, 2},
                 {2.5000002f, 3},
                 {-0.5f, 0},
                 {7.0f, 7},
                 {1e10f, std::numeric_limits<std::int32_t>::max()},
                 {-1e10f, std::numeric_limits<std::int32_t>::min()},
                 {std::nanf(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(TaskManager::RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST_F(TaskManagerTest, CompletionHandsOutAutomaticRewardsAndTipsListedTasks) {
    StartItems();
    TaskManager& tasks = StartTasks(R"([
        {"key": "auto", "functionType": 1, "value": 1, "autoGetReward": true, "showInTaskPanel": true,
         "rewardJson": {"金": 1}},
        {"key": "shown", "functionType": 1, "value": 3, "showInTaskPanel": true, "langKey": "Task_击败"},
        {"key": "plain", "functionType": 1, "value": 1, "showInTaskPanel": true, "langKey": "Task_固定"},
        {"key": "hidden", "functionType": 1, "value": 1}
    ])");
    RecordRefreshes();
    EXPECT_EQ(tasks.taskPanelTaskList.size(), 2u) << "listed: shown and not rewarded automatically";
    EXPECT_FALSE(tasks.IsHaveCanGetRewardTask());

    tasks.TriggerTask("auto", 1);
    tasks.TriggerTask("shown", 3);
    tasks.TriggerTask("plain", 1);
    tasks.TriggerTask("hidden", 1);
    // The automatic task refreshes on passing, pays out and refreshes again, with the item's tip
    // in place of a completion tip. For "shown" the target 3 fills the task's name first, and that
    // name then fills the completion text. The hidden task only refreshes.
    EXPECT_EQ(rec.Events(), (Texts{"refresh auto", "TextTipPanel:获得金子×1(当前共有1)", "refresh auto",
                                   "refresh shown", "TextTipPanel:任务击败3个敌人已完成", "refresh plain",
                                   "TextTipPanel:任务固定的名字已完成", "refresh hidden"}));
    EXPECT_TRUE(Task("auto").IsAlreadyGetReward());
    // Counts shown and plain; hidden is passed and unclaimed too, but it is not a listed task.
    EXPECT_EQ(tasks.GetCanGetRewardTaskCount(), 2);
    tasks.GetReward(Task("shown"), 1);
    EXPECT_EQ(tasks.GetCanGetRewardTaskCount(), 1);
    EXPECT_TRUE(tasks.IsHaveCanGetRewardTask());
    EXPECT_EQ(Task("hidden").configData.GetName(), "hidden") << "without a language key the key is the name";
}

TEST_F(TaskManagerTest, PrerequisitesLockUntilTheirChainIsPassedAndBrokenChainsAreLogged) {
    // A sound chain runs from c over b to a. The rest are broken: m names a missing task, x and y
    // name each other, z leads into that loop without being part of it, s names itself, and p
    // depends on a task withheld for pay types 0 and 1.
    const std::string table = R"([
        {"key": "a", "functionType": 1, "value": 1},
        {"key": "b", "functionType": 1, "value": 1, "preTask": "a"},
        {"key": "c", "preTask": "b"},
        {"key": "m", "preTask": "ghost"},
        {"key": "x", "preTask": "y"},
        {"key": "y", "preTask": "x"},
        {"key": "z", "preTask": "x"},
        {"key": "s", "preTask": "s"},
        {"key": "dropped", "disablePayType": [0, 1]},
        {"key": "p", "preTask": "dropped"}
    ])";
    TaskManager& tasks = StartTasks(table, 1);
    EXPECT_FALSE(Task("c").IsUnlock());
    tasks.TriggerTask("a", 1);
    EXPECT_FALSE(Task("c").IsUnlock()) << "the whole chain must be passed";
    tasks.TriggerTask("b", 1);
    EXPECT_TRUE(Task("c").IsUnlock());
    EXPECT_TRUE(Task("a").IsUnlock());
    // Checked before m is asked, because asking about a broken chain is what logs the error.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    EXPECT_FALSE(Task("m").IsUnlock());
    EXPECT_EQ(log.Texts(LogLevel::Error), (Texts{"m 前置任务不存在 ghost"}));
    EXPECT_EQ(tasks.GetTaskByKey("dropped"), nullptr) << "withheld on this channel";
    log.Clear();
    EXPECT_FALSE(Task("p").IsUnlock());
    EXPECT_EQ(log.Texts(LogLevel::Error), (Texts{"p 前置任务不存在 dropped"}));

    for (const char* key : {"x", "y", "z", "s"}) {
        log.Clear();
        EXPECT_FALSE(Task(key).IsUnlock()) << key;
        // One error per question also shows that the walk along the chain ends instead of
        // circling.
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u) << key;
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find("form a cycle"), std::string::npos) << key;
    }
    log.Clear();
    EXPECT_FALSE(tasks.IsTaskPassed("ghost"));
    EXPECT_EQ(log.Texts(LogLevel::Error), (Texts{"请不要尝试获取一个不存在的任务 ghost"}));

    StartTasks(table, 2);
    EXPECT_NE(gm->taskManager->GetTaskByKey("dropped"), nullptr) << "a channel the task does not name";
    StartTasks(table);
    EXPECT_NE(gm->taskManager->GetTaskByKey("dropped"), nullptr) << "without a channel every task exists";
    // This manager received no reports; a and b are passed only because their records were stored
    // by the first one.
    EXPECT_TRUE(Task("c").IsUnlock()) << "progress is read back";
}

TEST_F(TaskManagerTest, ProgressIsReadBackUnderItsOwnKeyAndBadRowsAreLeftOut) {
    // The record holds neither its key nor its flags, so it also checks that missing members are
    // accepted. The later report of 4 brings 6 to the target of 10, and the record is then stored
    // in full.
    SaveManager::Save("TaskDynamicData", "k", Json::parse(R"({"alreadyTriggerValue": 6})"));
    TaskManager& tasks = StartTasks(R"([
        {"key": "k", "functionType": 1, "value": 10},
        {"key": "k", "functionType": 1, "value": 1},
        {"key": "bad", "value": "ten"},
        {"key": "badReward", "rewardJson": [1, 2]},
        7,
        {"key": "ok", "functionType": 1, "value": 1}
    ])");
    // The four are the repeated k, the value given as text, the reward given as an array, and the
    // bare 7.
    EXPECT_EQ(log.Count(LogLevel::Error, "task table \"tasks\" row"), 4u);
    ASSERT_EQ(tasks.tasks.size(), 2u);
    EXPECT_EQ(tasks.tasks[0]->configData.value, 10) << "the first row of a key is kept";
    EXPECT_EQ(tasks.tasks[1]->configData.key, "ok");
    tasks.TriggerTask("k", 4);
    EXPECT_TRUE(Task("k").IsPass());
    EXPECT_EQ(
        SaveManager::Load("TaskDynamicData", "k"),
        Json::parse(R"({"key":"k","alreadyTriggerValue":10,"passThrough":true,"alreadyGetReward":false})"));

    ReloadStore();
    StartTasks(taskAsset->text);
    EXPECT_TRUE(Task("k").IsPass());
    for (const char* table : {"{}", "[", ""}) {
        log.Clear();
        EXPECT_TRUE(StartTasks(table).tasks.empty());
        EXPECT_EQ(log.Count(LogLevel::Error, "task table \"tasks\" cannot be read"), 1u) << table;
    }
    log.Clear();
    // A null table is logged rather than dereferenced, even on a manager that was already set up.
    gm->taskManager->Init(nullptr, std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error, "no table asset"), 1u);
}

// The tables the game ships read, and every task and item they name has its texts.
TEST_F(TaskManagerTest, TheShippedTablesReadAndNameEveryTaskAndItem) {
    gm->usefulAssets.langAsset = engine::Assets::LoadText("Lang/Mutilang.json");
    gm->usefulAssets.itemConfig = engine::Assets::LoadText("Item/itemConfig.json");
    gm->usefulAssets.taskMap = engine::Assets::LoadText("Task/taskMap.json");
    ASSERT_TRUE(gm->usefulAssets.langAsset && gm->usefulAssets.itemConfig && gm->usefulAssets.taskMap);
    Mutilang::ClearCache();
    Mutilang::Init();
    ItemManager& items = StartItems();
    TaskManager& tasks = *(gm->taskManager = std::make_shared<TaskManager>());
    tasks.Init(gm->usefulAssets.taskMap.get(), std::nullopt);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
    ASSERT_FALSE(tasks.tasks.empty());
    for (const auto& task : tasks.tasks) {
        const TaskConfigData& c = task->configData;
        EXPECT_TRUE(Mutilang::HaveKey(c.langKey)) << c.key;
        // A placeholder still in the finished name would mean that the target was not filled in.
        EXPECT_EQ(c.GetName().find("{0}"), std::string::npos) << c.key;
        EXPECT_TRUE(c.preTask.empty() || tasks.GetTaskByKey(c.preTask)) << c.key;
        // Asserted because the loop below walks it as named members; a task without rewards must
        // still hold an object.
        ASSERT_TRUE(c.rewardJson.is_object()) << c.key;
        for (const auto& [name, count] : c.rewardJson.items()) {
            // Text would be paid out as 0 and a fraction would be rounded, so whole numbers are
            // required here.
            EXPECT_TRUE(count.is_number_integer()) << c.key;
            // Diamonds go to the wallet and are not counted as an item, so they need no row or
            // name. For other names an id missing from the list gets a made row with the id as its
            // name key, so the pointer can be used and the text check reports the gap.
            if (name != ItemManager::diamondName) {
                EXPECT_TRUE(Mutilang::HaveKey(items.GetItemConfig(name)->nameKey)) << c.key << " " << name;
            }
        }
    }
}

}  // namespace
