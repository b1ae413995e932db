/*
 * Plays whole login sessions against a running scene: first login, debounced backup, switching
 * users, refused ids, broken backups and logout. A test starts the scene, sends a login result and
 * then steps frames, because a restore waits 1 s and a backup 3 s after the last change. A
 * successful restore or a logout reloads the scene, so the manager and login service are fetched
 * again through `gm()` and `login()`. Results are read from the save store, the backup files, the
 * recorded UI events and the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/Files.h"
#include "engine/scene/Handle.h"
#include "game/core/QIVLog.h"
#include "tests/services/LoginFixture.h"

using namespace game;
using engine::LogLevel;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;
namespace fs = std::filesystem;

namespace {

constexpr float kStep = 0.25f;  // binary-exact, so waits of whole seconds end on a known frame

class LoginFlowTest : public servicestest::ServicesTest {
protected:
    // Set before StartScene hands the settings to the manager; a test for a channel without login
    // switches it off again before that call.
    void SetUp() override { channel->needLogin = true; }

    // The cast drops fractions, so pass multiples of 0.25: 2.75 gives 11 frames, but 0.9 would
    // give 3 frames, which is 0.75 s.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kStep), kStep); }
    // Hands over a parsed result directly; LoginCallBack takes the raw text instead and is tested
    // separately.
    void LoginAs(const std::string& id) { login().OnLoginSuccess(Json{{"userId", id}}); }
    // Stands in for the wallet: every change is saved and asks for the debounced backup, as it does.
    void ChangeWallet(int count) {
        // Nothing saved yet loads as null, so the list starts empty. Appending rather than
        // overwriting lets a backup show exactly which changes it contains.
        Json charges = SaveManager::Load("payData", "ChargeRecord");
        if (!charges.is_array()) charges = Json::array();
        charges.push_back(count);
        SaveManager::Save("payData", "ChargeRecord", charges);
        gm().loginManager->UpLoadSaveDataWithWait(3);
    }
    std::string BackupOf(const std::string& id) const { return dataDir + "/SaveDataBackUp/" + id; }
    Json ReadBackup(const std::string& id) const {
        return Json::parse(engine::Files::ReadAllText(BackupOf(id)));
    }
    // Reads the user recorded in the save itself, which can differ from the service's current user
    // while a restore is waiting or after it has failed.
    std::string StoredUser() const {
        const Json record = SaveManager::Load("LoginSaveData", "data");
        return record.is_object() ? record.value("userId", "") : "(none)";
    }
    std::size_t Tagged(const std::string& text) const { return log.Count(LogLevel::Info, "[QIVLOG]" + text); }
    // Every file below the data folder with its content.
    std::map<std::string, std::string> Tree() const {
        // Folders are entered as "/", so even a newly created empty folder makes two trees differ.
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(dataDir))
            tree[entry.path().string()] =
                entry.is_regular_file() ? engine::Files::ReadAllText(entry.path().string()) : "/";
        return tree;
    }
};

TEST_F(LoginFlowTest, BacksTheSaveUpPerUserAndGivesANewUserTheirOwn) {
    StartScene();
    gm().ChangeGameState(
        GameState::Pause);  // the login screen pauses the game: the restore waits on real time
    login().Login();
    EXPECT_THAT(rec.Events(), ElementsAre("panel EditorLoginPanel", "loading on"));

    // A first user without a backup: the game restarts with an empty save that is theirs.
    LoginAs("alice");
    // The handle turns false when its manager is destroyed, which reveals a reload; `GM::ins`
    // alone would simply give the new manager.
    engine::Handle<GM> before = GM::ins;
    Seconds(0.75);
    EXPECT_TRUE(ui->loading);
    EXPECT_TRUE(before) << "the restore waits 1 s";
    Seconds(0.25);
    EXPECT_FALSE(before) << "the scene reloaded";
    EXPECT_EQ(Tagged("存档不存在"), 1u);
    EXPECT_THAT(rec.Events(), Contains("panel TextTipPanel:下载成功"));
    EXPECT_FALSE(ui->loading);
    EXPECT_EQ(StoredUser(), "alice");
    EXPECT_EQ(login().loginSaveData->userId, "alice") << "the reloaded login service reads its user";

    // Five changes 1 s apart: one backup, 3 s after the last.
    SaveManager::Save("Item", "Bag", Json{{"itemList", Json::array()}});
    // The changes fall at 0, 1, 2, 3 and 4 s, so the backup is due at 7 s. If a change did not
    // restart the wait, the first would write at 3 s and the check at the fourth change would
    // fail.
    for (int change = 1; change <= 5; ++change) {
        if (change > 1) Seconds(1);
        ChangeWallet(change);
        EXPECT_FALSE(engine::Files::FileExists(BackupOf("alice"))) << "change " << change;
    }
    // Eleven frames, one short of the 3 s; the next frame must write the file.
    Seconds(2.75);
    EXPECT_FALSE(engine::Files::FileExists(BackupOf("alice")));
    Seconds(0.25);
    ASSERT_TRUE(engine::Files::FileExists(BackupOf("alice")));
    EXPECT_EQ(Tagged("开始上传存档"), 1u);
    const Json alice = ReadBackup("alice");
    EXPECT_EQ(alice["payData"]["ChargeRecord"], Json::parse("[1,2,3,4,5]"));
    // The backup carries the login record too, so a restored save names its own user.
    EXPECT_EQ(alice["LoginSaveData"]["data"]["userId"], "alice");
    EXPECT_TRUE(alice.contains("Item"));

    // Another user with a backup: the local save is replaced by it.
    engine::Files::WriteAllText(BackupOf("bob"),
                                R"({"LoginSaveData":{"data":{"userId":"bob"},"saveCount":3},)"
                                R"("payData":{"ChargeRecord":[99],"saveCount":4}})");
    LoginAs("bob");
    Seconds(1);
    EXPECT_EQ(Tagged("导入存档成功"), 1u);
    EXPECT_EQ(SaveManager::Load("payData", "ChargeRecord"), Json::parse("[99]"));
    EXPECT_TRUE(SaveManager::Load("Item", "Bag").is_null()) << "alice's documents were wiped";
    EXPECT_EQ(StoredUser(), "bob");

    // Back to the first user: their whole save comes back.
    LoginAs("alice");
    Seconds(1);
    EXPECT_EQ(SaveManager::Load("payData", "ChargeRecord"), Json::parse("[1,2,3,4,5]"));
    // This document was wiped for bob, so it can only have returned from alice's backup file.
    EXPECT_FALSE(SaveManager::Load("Item", "Bag").is_null());
    EXPECT_EQ(StoredUser(), "alice");

    // Ids that would name a file outside the backup folder are refused and write nothing.
    const auto tree = Tree();
    // Taken again because the earlier restores replaced the manager this handle pointed to.
    before = GM::ins;
    for (const char* id : {"../x", "a/b"}) {
        log.Clear();
        LoginAs(id);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "登录结果无效")) << id;
        // Longer than the 1 s a restore waits, so one wrongly started would show by now.
        Seconds(1.25);
        EXPECT_EQ(login().GetUserId(), "alice") << id;
    }
    EXPECT_TRUE(before) << "no restore, no reload";
    EXPECT_EQ(Tree(), tree);
}

TEST_F(LoginFlowTest, LoginResultsWithoutAUsableIdChangeNothingAndTokensStayOutOfTheLog) {
    StartScene();
    // A refused login must not write to the save; an unchanged count shows that.
    const std::int64_t count = SaveManager::SaveCount();
    // The rows run from text that is no JSON object, through missing, null, list and empty ids, to
    // strings refused as backup names. The last also carries a token, so the log of a refusal is
    // checked for it as well.
    const char* bad[] = {"not json",
                         "[1]",
                         "{}",
                         R"({"userId":null})",
                         R"({"userId":["a"]})",
                         R"({"userId":""})",
                         R"({"userId":"."})",
                         R"({"userId":".."})",
                         R"({"userId":"a\\b"})",
                         R"({"userId":"a\u0000b"})",
                         R"({"userId":"a b"})",
                         R"({"userId":"玩家\u2028"})",
                         R"({"userId":"x.tmp12-3"})",
                         R"({"userId":"../x","token":"SECRET"})"};
    for (const char* data : bad) {
        log.Clear();
        login().LoginCallBack(data);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "登录结果无效")) << data;
        EXPECT_FALSE(LoginManagerBase::isLogin) << data;
        EXPECT_EQ(SaveManager::SaveCount(), count) << data;
        EXPECT_THAT(rec.Events(),
                    Contains(std::string("panel TextTipPanel:") + LoginManagerBase::kRefusedLoginTip))
            << "the player is told: " << data;
        rec.Clear();
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
    }

    // An accepted login does log its result, but with the token left out.
    log.Clear();
    login().LoginCallBack(R"({"userId":"carol","token":"SECRET"})");
    EXPECT_EQ(login().GetUserId(), "carol");
    EXPECT_TRUE(log.Contains(LogLevel::Info, R"(用户登录成功callback {"userId":"carol"})"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
    login().LoginCallBack(R"({"userId":42})");
    EXPECT_EQ(login().GetUserId(), "42") << "a numeric id reads as its text";
    // Letters of any script, and the longest id (200 bytes), name a backup.
    for (const std::string& id :
         {std::string("玩家01"), std::string("Ünïcødé_Ω-٣.x"), std::string("a..b"), std::string(200, 'x')}) {
        login().LoginCallBack(Json{{"userId", id}}.dump());
        EXPECT_EQ(login().GetUserId(), id);
    }
    // A refusal keeps the current user, so the id expected here is the 200-byte one accepted in
    // the loop's last round.
    login().LoginCallBack(Json{{"userId", std::string(201, 'x')}}.dump());
    EXPECT_EQ(login().GetUserId(), std::string(200, 'x')) << "201 bytes are refused";
}

TEST_F(LoginFlowTest, ABackupThatCannotBeRestoredLeavesTheSaveAsItWas) {
    StartScene();
    LoginAs("alice");
    Seconds(1);  // alice's empty save, after the reload
    ChangeWallet(7);
    Seconds(3);
    ASSERT_TRUE(engine::Files::FileExists(BackupOf("alice")));

    // Text cut short, wrong top-level types, and objects with a bad member. The fourth row pairs a
    // valid document with a bad one: the valid one must not be applied alone, so the restore is
    // all or nothing.
    const char* broken[] = {R"({"Item":)", "[1,2]", "null", R"({"payData":{"ChargeRecord":[1]},"Item":5})",
                            R"({"AllFileName":{"Item":null}})"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        log.Clear();
        rec.Clear();
        // After a failed restore the save still names alice, so logging her in starts each round
        // from the same user without a restore.
        LoginAs("alice");
        EXPECT_TRUE(log.Contains(LogLevel::Info, "老用户登录存档不操作"))
            << "the save's own user changes nothing";

        engine::Files::WriteAllText(BackupOf("bob"), text);
        // Captured just before bob's login, so any difference afterwards comes from that login.
        const Json save = SaveManager::ExportData();
        engine::Handle<GM> before = GM::ins;
        LoginAs("bob");
        Seconds(1.25);
        EXPECT_EQ(Tagged("导入存档错误"), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "本地存档未改动"));
        EXPECT_EQ(SaveManager::ExportData(), save);
        EXPECT_TRUE(before) << "no reload";
        EXPECT_FALSE(ui->loading);
        EXPECT_THAT(rec.Events(), Not(Contains("panel TextTipPanel:下载成功")));

        // Until bob's save is restored, alice's save must not become bob's backup.
        ChangeWallet(8);
        // Past the 3 s wait, so the requested backup has had its chance to overwrite bob's file.
        Seconds(3.25);
        EXPECT_EQ(engine::Files::ReadAllText(BackupOf("bob")), text);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "存档未备份"));
    }

    // A folder where bob's backup file should be is no "missing backup": the local save stays.
    LoginAs("alice");
    // The loop left a file at this path, which must go before a folder can take its name.
    ASSERT_TRUE(engine::Files::DeleteFile(BackupOf("bob")));
    engine::Files::CreateDirectories(BackupOf("bob") + "/inside");
    log.Clear();
    const Json save = SaveManager::ExportData();
    engine::Handle<GM> before = GM::ins;
    LoginAs("bob");
    Seconds(1.25);
    // Treating the folder as a missing backup would take the new-user path and replace the local
    // save with an empty one.
    EXPECT_EQ(Tagged("存档不存在"), 0u);
    EXPECT_EQ(Tagged("导入存档错误"), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SaveDataBackUp/bob is a folder, not a backup file"));
    EXPECT_EQ(SaveManager::ExportData(), save);
    EXPECT_TRUE(before) << "no reload";
}

TEST_F(LoginFlowTest, LogoutWritesTheWaitingBackupBeforeItWipes) {
    StartScene();
    LoginAs("alice");
    Seconds(1);
    ChangeWallet(5);
    // Only 1 s of the 3 s wait has passed, so the backup is still pending at logout.
    Seconds(1);
    engine::Handle<GM> before = GM::ins;
    login().Logout();
    // Read with no frame in between: Logout itself must write the file, since the wipe would leave
    // nothing to back up.
    EXPECT_EQ(ReadBackup("alice")["payData"]["ChargeRecord"], Json::parse("[5]"));
    EXPECT_FALSE(LoginManagerBase::isLogin);
    Frame(kStep);
    EXPECT_FALSE(before) << "the logout reloads the scene";
    EXPECT_TRUE(SaveManager::Load("payData", "ChargeRecord").is_null());
    // The original wait had 2 s left, so a backup still scheduled after the logout would run here
    // and raise the count to 2.
    Seconds(3);
    EXPECT_EQ(Tagged("开始上传存档"), 1u) << "the backup is written once";
}

TEST_F(LoginFlowTest, AChannelWithoutLoginLogsInAsTestAndNeverBacksUp) {
    channel->needLogin = false;
    StartScene();
    // No login result is sent in this test; the call alone must log the user in.
    login().Login();
    EXPECT_EQ(login().GetUserId(), "test");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "老用户登录存档不操作"));
    EXPECT_THAT(rec.Events(), ElementsAre("loading off")) << "no login panel";
    // Asks for a backup as usual; after the full wait not even the backup folder may exist.
    ChangeWallet(1);
    Seconds(3.25);
    EXPECT_FALSE(engine::Files::DirectoryExists(dataDir + "/SaveDataBackUp"));
}

}  // namespace
