#include "game/services/SaveBackup.h"

#include <unicode/uchar.h>
#include <utf8cpp/utf8.h>

#include <cassert>
#include <exception>

#include "engine/io/Files.h"
#include "engine/io/JsonRecord.h"
#include "engine/platform/Application.h"
#include "game/save/SaveManager.h"

namespace game {

bool SaveBackup::IsValidUserId(std::string_view userId) {
    if (userId.empty() || userId.size() > kMaxUserIdLength || userId == "." || userId == "..") return false;
    if (!utf8::is_valid(userId.begin(), userId.end())) return false;
    for (auto it = userId.begin(); it != userId.end();) {
        const char32_t c = utf8::unchecked::next(it);
        if (c < 0x80) {
            const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                 c == '-' || c == '_' || c == '.';
            if (!allowed) return false;
        } else if (!u_isalpha(static_cast<UChar32>(c)) && !u_isdigit(static_cast<UChar32>(c))) {
            return false;  // separators, blanks, controls, marks, symbols
        }
    }
    // A backup named like a killed write's leftover would be removed with the leftovers at start.
    return !engine::Files::IsTemporaryName(userId);
}

std::string SaveBackup::Folder() {
    std::string data = engine::Application::PersistentDataPath();
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    // An editor's data path ends in its "Assets" folder, whose parent is the project: the backups go
    // there, beside it. An "Assets" anywhere else in the path is an ordinary name.
    constexpr std::string_view kAssets = "Assets";
    if (data == kAssets) return folderName;
    // The slash test keeps "/p/MyAssets" an ordinary folder, giving "/p/MyAssets/SaveDataBackUp",
    // while "/p/Assets" gives "/p/SaveDataBackUp". The size test comes first so that the index
    // stays in range.
    if (data.size() > kAssets.size() && data.ends_with(kAssets) &&
        data[data.size() - kAssets.size() - 1] == '/') {
        data.resize(data.size() - kAssets.size() - 1);
        return data + "/" + folderName;
    }
    return data + "/" + folderName;
}

std::string SaveBackup::PathOf(std::string_view userId) {
    assert(IsValidUserId(userId));
    return Folder() + "/" + std::string(userId);
}

void SaveBackup::Write(std::string_view userId) {
    engine::Files::CreateDirectories(Folder());
    SaveManager::ExportDataToPath(PathOf(userId));
}

std::vector<std::string> SaveBackup::DeleteTemporaryFiles() {
    return engine::Files::DeleteTemporaryFiles(Folder());
}

SaveBackup::Contents SaveBackup::Read(std::string_view userId) {
    const std::string path = PathOf(userId);
    // Only nothing at all is "no backup": a folder or another non-file there is a backup that cannot
    // be read, and the local save must not be wiped for it.
    if (const char* what = engine::Files::NonFileKind(path)) {
        Contents broken;
        broken.kind = Contents::Kind::Broken;
        broken.fault = path + " is " + what + ", not a backup file";
        return broken;
    }
    if (!engine::Files::FileExists(path)) return {};
    try {
        return Parse(engine::Files::ReadAllText(path));
    } catch (const engine::IoError& e) {
        Contents broken;
        broken.kind = Contents::Kind::Broken;
        broken.fault = e.what();
        return broken;
    }
}

SaveBackup::Contents SaveBackup::Parse(std::string_view text) {
    Contents c;
    // Only text of length zero counts as Empty; whitespace goes on to the parser.
    if (text.empty()) {
        c.kind = Contents::Kind::Empty;
        return c;
    }
    try {
        c.data = engine::json::Parse(text);
    } catch (const std::exception& e) {
        c.kind = Contents::Kind::Broken;
        c.fault = std::string("the backup is not JSON: ") + e.what();
        return c;
    }
    if (!c.data.is_object()) {
        c.kind = Contents::Kind::Broken;
        c.fault = std::string("the backup is ") + engine::json::KindName(c.data) + ", not a whole save";
        // Drops the parsed value, so that data is filled only when the kind is Save.
        c.data = nullptr;
        return c;
    }
    c.kind = Contents::Kind::Save;
    return c;
}

}  // namespace game
