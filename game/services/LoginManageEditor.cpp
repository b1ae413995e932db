/*
 * Runs login through a panel and backs the save up per user id. The panel's result goes to the
 * base's LoginCallBack, which for a new user calls the download here; that waits, reads the backup
 * and ends in DownloadSaveDataSuccess. An upload is accepted only while the local save belongs to
 * the logged-in user.
 */
#include "game/services/LoginManageEditor.h"

#include <utf8cpp/utf8.h>
#include <exception>

#include "engine/io/JsonRecord.h"
#include "engine/platform/Log.h"
#include "game/core/GM.h"
#include "game/core/QIVLog.h"
#include "game/save/SaveManager.h"
#include "game/services/IServiceUi.h"
#include "game/services/SaveBackup.h"

namespace game {

void LoginManageEditor::LoginCallSdk() {
    IServiceUi::ShowPanel("EditorLoginPanel");
}

void LoginManageEditor::QuitLoginCallSdk() {
    // There is no dialogue to wait for, so the logout is confirmed at once, on the manager that GM
    // holds.
    if (GM::ins && GM::ins->loginManager) GM::ins->loginManager->LogoutCallBack();
}

void LoginManageEditor::OnLoginSuccess(const Json& data) {
    engine::Log::Info("用户登录成功");
    // GM's manager holds the login in use; this object stands in only when there is none.
    LoginManagerBase* manager = GM::ins && GM::ins->loginManager ? GM::ins->loginManager.get() : this;
    std::string text;
    try {
        text = data.dump();
    } catch (const std::exception& e) {  // text that is not UTF-8
        engine::Log::Error(std::string("登录结果无效，未登录: ") + e.what());
        IServiceUi::ShowLoading(false);
        return;
    }
    manager->LoginCallBack(text);
}

void LoginManageEditor::UploadSaveData() {
    if (!NeedLogin() || !isLogin) return;
    const std::optional<std::string> id = GetUserId();
    if (!id) return;
    // Until a new user's restore succeeds, the record still names the former user. With a save of
    // "a" and a login as "b", writing now would put a's progress into b's backup.
    if (*id != loginSaveData->userId) {
        engine::Log::Error("存档未备份: the local save belongs to \"" + loginSaveData->userId +
                           "\", not to \"" + *id + "\"");
        return;
    }
    QIVLog::Log("开始上传存档");
    try {
        SaveBackup::Write(*id);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("存档备份失败: ") + e.what());
        return;
    }
    QIVLog::Log("导出存档");
    QIVLog::Log("上传存档调用完毕");
}

void LoginManageEditor::DownLoadSaveData() {
    // The base would wipe now; the wipe waits until the backup is known to be usable.
    CancelPendingUpload();
    IServiceUi::ShowLoading(true);
    QIVLog::Log("开始下载存档");
    // A repeated request replaces the waiting one, so one restore runs, a second after the latest
    // request.
    engine::StopRoutine(pendingRestore);
    pendingRestore = {};
    if (!GM::ins) {
        engine::Log::Error("存档无法恢复: no game manager hosts the restore");
        IServiceUi::ShowLoading(false);
        return;
    }
    pendingRestore = GM::ins->StartRoutine(Restore(Life(), this));
}

engine::Routine LoginManageEditor::Restore(engine::LifeRef life, LoginManageEditor* self) {
    // GM hosts the routine, so this manager may be gone after the wait; life is checked before
    // self is touched.
    co_await engine::WaitForSecondsRealtime{1};
    if (!engine::IsAlive(life)) co_return;
    self->pendingRestore = {};
    self->RestoreNow();
}

void LoginManageEditor::RestoreNow() {
    // The id is read again after the wait, so the backup chosen is that of the user logged in now.
    const std::optional<std::string> id = GetUserId();
    if (!id) {  // logged out meanwhile
        IServiceUi::ShowLoading(false);
        return;
    }
    SaveBackup::Contents backup = SaveBackup::Read(*id);
    switch (backup.kind) {
        case SaveBackup::Contents::Kind::Missing:
            QIVLog::Log("存档不存在");
            // With no backup the new user starts from an empty save. The wipe precedes the success
            // step, which then stores the new user id.
            SaveManager::DeleteLocalData();
            DownloadSaveDataSuccess(nullptr);
            return;
        case SaveBackup::Contents::Kind::Empty:
            SaveManager::DeleteLocalData();
            DownloadSaveDataSuccess(nullptr);
            return;
        case SaveBackup::Contents::Kind::Broken:
            QIVLog::Log("导入存档错误");
            engine::Log::Error("备份 " + SaveBackup::PathOf(*id) +
                               " 无法读取，本地存档未改动: " + backup.fault);
            IServiceUi::ShowLoading(false);
            return;
        // No wipe here: DownloadSaveDataSuccess imports the data and reports a refusal itself.
        case SaveBackup::Contents::Kind::Save: {
            const std::string text = backup.data.dump();
            QIVLog::Log(text);
            // Counts code points, not bytes: "存档" counts as 2 though UTF-8 takes 6 bytes for it.
            QIVLog::Log("存档字符长度", utf8::unchecked::distance(text.begin(), text.end()));
            DownloadSaveDataSuccess(&backup.data);
            return;
        }
    }
}

}  // namespace game
