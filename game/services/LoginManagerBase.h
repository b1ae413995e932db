#pragma once
// LoginManagerBase: ties the local save to a user. The flow: log in; when a different user than the
// one of the local save logs in on a channel that needs a login, replace the local save by that
// user's backup and reload the scene; log out, wipe, reload; and back the save up a few seconds
// after each change of the wallet (UpLoadSaveDataWithWait). The hooks where a login provider or a
// backup store would be bound are the variants'.
//
// Rules the flow keeps, whatever the provider sends:
// - A login result is a JSON object whose member "userId" is a text (or a number, read as its text)
//   that may name a file (SaveBackup::IsValidUserId). Anything else is refused with an error and a
//   tip (kRefusedLoginTip) and changes nothing; the log shows the user id of a result, never its other
//   members (tokens).
// - A backup is written only while a user is logged in on a channel that needs a login and the local
//   save is that user's, so one user's save never lands in another user's backup.
// - A backup still waiting is written at once before the local save is wiped or handed to another
//   user, so no change is lost from it.
//
// The static login state belongs to the process and survives scene reloads; the delayed backup is a
// routine on GM, on real time. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/JsonFwd.h"
#include "engine/signal/Lifetime.h"
#include "engine/time/Routine.h"

namespace game {

// The user of the local save, stored as ("LoginSaveData", "data"); empty when it has none.
class LoginSaveData {
public:
    std::string userId;
};
DAYNIGHT_JSON_RECORD_DECLARE(LoginSaveData);

class LoginManagerBase : public engine::Trackable {
public:
    std::shared_ptr<LoginSaveData> loginSaveData = std::make_shared<LoginSaveData>();
    static bool isLogin;                                  // a user is logged in
    static std::optional<std::string> loginCallBackData;  // the accepted login result's text
    static std::optional<std::string> staticNewUserId;    // the last new user seen; nothing reads it

    ~LoginManagerBase() override;

    // Loads or creates loginSaveData and saves it.
    virtual void Init();
    // On a channel without login: the result {"userId":"test"} at once. Otherwise, when nobody is
    // logged in: asks the provider (LoginCallSdk) and shows the loading indicator.
    virtual void Login();
    virtual void LoginCallSdk() = 0;
    // The provider's login result (JSON text).
    virtual void LoginCallBack(const std::string& data);
    // The logged-in user's id; none when nobody is logged in.
    virtual std::optional<std::string> GetUserId();
    // Wipes the local save and asks the provider to log out (QuitLoginCallSdk).
    virtual void Logout();
    // The provider's report that the user is logged out: forgets the login, reloads the scene.
    virtual void LogoutCallBack();
    virtual void QuitLoginCallSdk() = 0;
    // Writes the backup of the logged-in user.
    virtual void UploadSaveData() = 0;
    // Wipes the local save (a waiting backup is dropped: it would be another user's) and shows the
    // loading indicator; a variant then fetches the backup and hands it to DownloadSaveDataSuccess.
    virtual void DownLoadSaveData();

    void SaveLoginSaveData();
    // Asks for a backup `time` seconds of real time from now; a backup already waiting is dropped, so
    // changes in a row lead to one backup, `time` seconds after the last.
    virtual void UpLoadSaveDataWithWait(float time);
    // Imports the fetched whole save (none: the game starts from an empty save, which the caller has
    // wiped), makes the logged-in user the owner of the local save and reloads the scene. A save that
    // the import refuses is an error that leaves the local save as it was, without a reload.
    void DownloadSaveDataSuccess(const engine::json::Json* data);
    bool IsLogin() { return isLogin; }

    // The tip shown when a login result is refused.
    static const char* const kRefusedLoginTip;
    // The user id of a login result; none, with the reason in `fault`, when it has no usable one.
    static std::optional<std::string> ReadUserId(std::string_view data, std::string* fault = nullptr);
    // Whether the channel (GM::channel) needs a login.
    static bool NeedLogin();
    // Whether a delayed backup is waiting.
    bool UploadPending() const { return pendingUpload.IsRunning(); }

protected:
    // A delayed backup that is still waiting is written now.
    void FlushPendingUpload();
    // A delayed backup that is still waiting is dropped.
    void CancelPendingUpload();

private:
    static engine::Routine DelayedUpload(engine::LifeRef life, LoginManagerBase* self, float time);

    engine::RoutineHandle pendingUpload;
};

}  // namespace game
