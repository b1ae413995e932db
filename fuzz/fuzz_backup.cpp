// Feeds arbitrary text to the login service's two doors for outside data. The first byte picks one:
// - even: the text is a user's backup, restored as the login service restores it. A backup that does
//   not read as a whole save, or that the import refuses, leaves the local save as it was; one that
//   is restored holds the backup's documents and the user of the login.
// - odd: the text is a login result. A user id is taken from it only when it names a file right
//   inside the backup folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/MemorySave.h"
#include "game/save/SaveManager.h"
#include "game/services/LoginManageEditor.h"
#include "game/services/SaveBackup.h"

namespace {

using fuzzing::Check;

using game::Json;
using game::SaveManager;
namespace fs = std::filesystem;

using fuzzing::MemorySave;

Json Documents(Json save) {
    for (auto& [name, doc] : save.items())
        if (doc.is_object()) doc.erase("saveCount");
    return save;
}

void Restore(const std::string& text) {
    SaveManager::Reset();
    SaveManager::saveMethod = std::make_shared<MemorySave>();
    SaveManager::Init();
    SaveManager::Save("Old", "k", 1);
    game::LoginManageEditor login;
    login.Init();
    const Json before = SaveManager::ExportData();

    game::SaveBackup::Contents backup = game::SaveBackup::Parse(text);
    if (backup.kind == game::SaveBackup::Contents::Kind::Save) {
        const Json data = backup.data;
        login.DownloadSaveDataSuccess(&backup.data);
        const Json after = SaveManager::ExportData();
        if (after == before) return;  // refused (or a save equal to the old one)
        // Restored: the backup's documents (those with members), and the login's user.
        Json expected = Json::object();
        for (const auto& [name, doc] : data.items())
            if (!doc.empty()) expected[name] = doc;
        expected["LoginSaveData"]["data"] = Json{{"userId", ""}};
        Check(Documents(after) == Documents(expected), "a restored save differs from its backup");
    } else {
        Check(backup.kind == game::SaveBackup::Contents::Kind::Broken || text.empty(),
              "a text read as nothing");
        Check(SaveManager::ExportData() == before, "an unusable backup changed the save");
    }
}

void LoginResult(const std::string& text) {
    const std::optional<std::string> id = game::LoginManagerBase::ReadUserId(text);
    if (!id) return;
    Check(game::SaveBackup::IsValidUserId(*id), "an id that may not name a file was taken");
    const fs::path file = fs::path(game::SaveBackup::PathOf(*id)).lexically_normal();
    Check(file.parent_path() == fs::path(game::SaveBackup::Folder()).lexically_normal(),
          "an id left the folder");
    Check(file.filename() == *id, "an id was changed on its way to a file name");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::SetConsoleEnabled(false);
        engine::Application::SetPlaying(true);  // the wipe then erases only the back-end in use
        engine::Application::SetPersistentDataPath("/nonexistent/daynight-fuzz");
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        Restore(text);
    else
        LoginResult(text);
    return 0;
}
