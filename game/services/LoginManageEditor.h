#pragma once
// LoginManageEditor: the login variant in use. It asks for the login through the panel
// "EditorLoginPanel", which reports through OnLoginSuccess, and keeps each user's backup in a local
// file (SaveBackup). A new user's restore starts 1 s of real time after the login (the login screen
// pauses the game) and wipes the local save only once the backup has been read: a backup that cannot
// be read or does not parse is an error that leaves the local save as it was. The panel reaches it as
// GM::editorLogin.

#include "engine/io/JsonFwd.h"
#include "game/services/LoginManagerBase.h"
#include "game/ui/EditorLoginReceiver.h"

namespace game {

class LoginManageEditor final : public LoginManagerBase, public EditorLoginReceiver {
public:
    void Init() override { LoginManagerBase::Init(); }
    void LoginCallSdk() override;
    void QuitLoginCallSdk() override;
    void UploadSaveData() override;
    void DownLoadSaveData() override;

    // The login panel's report: LoginCallBack of GM::loginManager with `data` as JSON text.
    void OnLoginSuccess(const engine::json::Json& data) override;

private:
    static engine::Routine Restore(engine::LifeRef life, LoginManageEditor* self);
    void RestoreNow();

    engine::RoutineHandle pendingRestore;
};

}  // namespace game
