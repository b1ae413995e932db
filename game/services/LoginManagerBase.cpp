/*
 * Runs login, restore and logout as a chain of callbacks around one local save that has one
 * recorded owner. LoginCallBack accepts a result and compares its id with that owner; a different
 * user on a login channel starts a download, which ends in DownloadSaveDataSuccess, where the new
 * owner is recorded and the scene reloaded. Logout ends in LogoutCallBack in the same way. The
 * delayed backup acts for whoever is logged in when it runs, so it is flushed or dropped before
 * the user or the save changes.
 */
#include "game/services/LoginManagerBase.h"

#include <exception>

#include "engine/io/JsonRecord.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GM.h"
#include "game/core/QIVLog.h"
#include "game/save/SaveManager.h"
#include "game/services/ChannelConfig.h"
#include "game/services/IServiceUi.h"
#include "game/services/SaveBackup.h"

namespace game {

DAYNIGHT_JSON_RECORD(LoginSaveData, userId)

bool LoginManagerBase::isLogin = false;
std::optional<std::string> LoginManagerBase::loginCallBackData;
std::optional<std::string> LoginManagerBase::staticNewUserId;

namespace {
const engine::RegisteredReset kReset{[] {
    LoginManagerBase::isLogin = false;
    LoginManagerBase::loginCallBackData.reset();
    LoginManagerBase::staticNewUserId.reset();
}};
}  // namespace

LoginManagerBase::~LoginManagerBase() {
    // The waiting routine lives on GM and holds a raw pointer to this object, so it is stopped
    // here.
    engine::StopRoutine(pendingUpload);
}

const char* const LoginManagerBase::kRefusedLoginTip =
    "登录失败：用户名只能包含字母、数字、“-”、“_”和“.”，最多200字节";

bool LoginManagerBase::NeedLogin() {
    return GM::ins && GM::ins->channel && GM::ins->channel->needLogin;
}

std::optional<std::string> LoginManagerBase::ReadUserId(std::string_view data, std::string* fault) {
    auto refuse = [fault](std::string why) -> std::optional<std::string> {
        if (fault) *fault = std::move(why);
        return std::nullopt;
    };
    Json result;
    try {
        result = engine::json::Parse(data);
    } catch (const std::exception&) {
        return refuse("the login result is not JSON");
    }
    if (!result.is_object()) return refuse("the login result is not an object");
    const auto member = result.find("userId");
    if (member == result.end()) return refuse("the login result has no \"userId\"");
    // A number is taken as its JSON text: {"userId":42} gives "42", the same user as
    // {"userId":"42"}.
    std::string id;
    if (member->is_string())
        id = member->get<std::string>();
    else if (member->is_number())
        id = member->dump();
    else
        return refuse(std::string("the user id is ") + engine::json::KindName(*member) + ", not a text");
    if (!SaveBackup::IsValidUserId(id)) {
        return refuse(
            "the user id may hold only letters, digits, \"-\", \"_\" and \".\" (neither \".\" nor "
            "\"..\"), at most " +
            std::to_string(SaveBackup::kMaxUserIdLength) + " bytes");
    }
    return id;
}

void LoginManagerBase::Init() {
    loginSaveData = SaveManager::LoadObject<LoginSaveData>("LoginSaveData", "data");
    // With nothing stored the owner is "", which no accepted id equals, so the first login on a
    // login channel counts as a new user.
    if (!loginSaveData) loginSaveData = std::make_shared<LoginSaveData>();
    SaveLoginSaveData();
}

void LoginManagerBase::SaveLoginSaveData() {
    SaveManager::SaveObject("LoginSaveData", "data", loginSaveData);
}

void LoginManagerBase::Login() {
    if (!NeedLogin()) {
        LoginCallBack(R"({"userId":"test"})");
        return;
    }
    if (isLogin) return;
    engine::Log::Info("登录");
    LoginCallSdk();
    IServiceUi::ShowLoading(true);
}

void LoginManagerBase::LoginCallBack(const std::string& data) {
    std::string fault;
    const std::optional<std::string> id = ReadUserId(data, &fault);
    if (!id) {
        // The text itself may carry tokens: only the reason is logged.
        engine::Log::Error("登录结果无效，未登录: " + fault);
        IServiceUi::ShowLoading(false);
        // The player is told too: the login simply did not happen.
        IServiceUi::ShowPanel("TextTipPanel", {kRefusedLoginTip});
        return;
    }
    // Shown as a result holding only its user id: the other members may be tokens.
    QIVLog::Log("用户登录成功callback ", R"({"userId":")" + *id + R"("})");
    // Must come before loginCallBackData is replaced: GetUserId parses that text, so a later flush
    // would run under the new id.
    const std::optional<std::string> before = GetUserId();
    if (before && *before != *id) FlushPendingUpload();  // the last changes still reach the old user's backup

    isLogin = true;
    loginCallBackData = data;
    QIVLog::Log("用户名", *id);
    IServiceUi::ShowLoading(false);

    // Compared with the owner of the save, not with the previous login. The owner changes only
    // after a successful import, so after a failed restore the same user still counts as new and
    // the next login tries again.
    if (*id != loginSaveData->userId && NeedLogin()) {
        QIVLog::Log("新用户登录 ", "旧id:", loginSaveData->userId, "新id", *id);
        staticNewUserId = *id;
        DownLoadSaveData();
    } else {
        engine::Log::Info("老用户登录存档不操作");
    }
}

std::optional<std::string> LoginManagerBase::GetUserId() {
    if (!isLogin || !loginCallBackData) return std::nullopt;
    return ReadUserId(*loginCallBackData);
}

void LoginManagerBase::Logout() {
    QIVLog::Log("调用退出登录");
    // The flush needs both the save and the login, so it precedes the wipe and the provider's
    // logout; after the wipe it would export an emptied save.
    FlushPendingUpload();
    SaveManager::DeleteLocalData();
    QuitLoginCallSdk();
}

void LoginManagerBase::LogoutCallBack() {
    QIVLog::Log("退出登录callback");
    // These statics survive the reload; left set, they would make the next Login on a login
    // channel return at once.
    loginCallBackData.reset();
    isLogin = false;
    if (GM::ins) GM::ins->Restart();
}

void LoginManagerBase::DownLoadSaveData() {
    CancelPendingUpload();
    SaveManager::DeleteLocalData();
    IServiceUi::ShowLoading(true);
}

void LoginManagerBase::UpLoadSaveDataWithWait(float time) {
    // Each call restarts the wait: with a time of 3, changes at 0 s and 2 s give one backup at 5
    // s.
    CancelPendingUpload();
    if (!GM::ins) {
        engine::Log::Error("存档备份无法延后: no game manager hosts the wait");
        return;
    }
    pendingUpload = GM::ins->StartRoutine(DelayedUpload(Life(), this, time));
}

engine::Routine LoginManagerBase::DelayedUpload(engine::LifeRef life, LoginManagerBase* self, float time) {
    co_await engine::WaitForSecondsRealtime{time};
    // The object may have died during the wait, so this test comes before any use of self.
    if (!engine::IsAlive(life)) co_return;
    // Cleared before the upload, so UploadPending is already false during it and a cancel made
    // from inside it does not target the running routine.
    self->pendingUpload = {};
    self->UploadSaveData();
}

void LoginManagerBase::FlushPendingUpload() {
    if (!pendingUpload.IsRunning()) return;
    CancelPendingUpload();
    UploadSaveData();
}

void LoginManagerBase::CancelPendingUpload() {
    engine::StopRoutine(pendingUpload);
    pendingUpload = {};
}

void LoginManagerBase::DownloadSaveDataSuccess(const Json* data) {
    QIVLog::Log("开始导入存档");
    if (data) {
        // Imported before the player is told of success: a refused import leaves the save as it was.
        bool imported = false;
        // An exception and a false result both count as a refusal, which returns before the owner
        // is touched.
        try {
            imported = SaveManager::ImportData(*data);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
        if (!imported) {
            QIVLog::Log("导入存档错误");
            engine::Log::Error("备份无法导入，本地存档未改动");
            IServiceUi::ShowLoading(false);
            return;
        }
    }
    IServiceUi::ShowLoading(false);
    IServiceUi::ShowPanel("TextTipPanel", {"下载成功"});
    QIVLog::Log(data ? "导入存档成功" : "存档数据为空");
    // Set only after the import: an earlier change would leave a refused import with the old save
    // under the new user's id. If nobody is logged in by now, the owner becomes "".
    loginSaveData->userId = GetUserId().value_or("");
    QIVLog::Log("当前存档用户名", loginSaveData->userId);
    SaveLoginSaveData();
    if (engine::Scene* scene = engine::SceneManager::Active())
        engine::SceneManager::Load(scene->buildIndex());
    QIVLog::Log("导入完成重启游戏");
}

}  // namespace game
