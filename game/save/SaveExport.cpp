// Whole-save export, import and wipe.
#include <ctime>

#include "engine/io/Files.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/core/QIVLog.h"
#include "game/save/FileSavingMethod.h"
#include "game/save/SaveManager.h"
#include "game/save/SaveStoreState.h"

namespace game {

using savestate::S;

namespace {

// The local date and time as the platform writes it by default, then made fit for a file name.
std::string ExportFileStem() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    std::string stem = text;
    for (char& c : stem)
        if (c == ' ' || c == '/' || c == ':') c = '.';
    return stem;
}

std::string ExportText(const char* errorText) {
    const Json data = SaveManager::ExportData();
    try {
        return data.dump();
    } catch (const std::exception&) {
        engine::Log::Error(errorText);
        throw;
    }
}

}  // namespace

Json SaveManager::ExportData() {
    Init();
    Json data = Json::object();
    // Names are unique: appended straight, not looked up member by member.
    auto& members = static_cast<Json::object_t::Container&>(data.get_ref<Json::object_t&>());
    for (const std::string& name : S().allFileName.Names()) {
        auto it = S().allFileMessage.find(name);
        if (it != S().allFileMessage.end()) members.emplace_back(name, it->second.ToJson());
    }
    return data;
}

void SaveManager::ExportDataToPath(const std::string& path) {
    const std::string text = ExportText("导出出错");
    engine::Files::WriteAllTextAtomic(path, text);
    engine::Log::Info("导出成功！" + path);
}

void SaveManager::ExportData(const std::string& path) {
    const std::string text = ExportText((gameData + "导出出错").c_str());
    engine::Files::WriteAllTextAtomic(path + "/" + ExportFileStem() + ".kxsavedata", text);
    engine::Log::Info("路径：" + path);
    engine::Log::Info("数据：" + text);
    engine::Log::Info("导出成功！");
}

bool SaveManager::ImportData(const std::string& path) {
    const std::string text = engine::Files::ReadAllText(path);
    Json data;
    try {
        data = engine::json::Parse(text);
    } catch (const std::exception&) {
        engine::Log::Error(path + " 路径的文件有问题！");
        throw;
    }
    engine::Log::Info("路径：" + path);
    engine::Log::Info("数据：" + text);
    return ImportData(std::move(data));
}

bool SaveManager::ImportData(Json data) {
    // Checked before anything is erased: a bad import must leave the old save.
    std::string fault;
    if (!data.is_object()) {
        fault = std::string("the save is ") + engine::json::KindName(data) + ", not an object of documents";
    } else if (engine::json::Depth(data) > engine::json::kMaxDepth) {
        fault = "the save is nested too deeply";
    } else {
        for (const auto& [name, doc] : data.items()) {
            // Copies of a document named like the index would overwrite it; one named like the stamp
            // could never be listed.
            if (name == allFileNameStr || name == saveCountKey) {
                fault = "\"" + name + "\" cannot name a document";
                break;
            }
            if (!doc.is_object()) {
                fault = "the document \"" + name + "\" is " + engine::json::KindName(doc) + ", not an object";
                break;
            }
        }
    }
    if (!fault.empty()) {
        engine::Log::Error("导入的存档无效，存档未改动: " + fault);
        return false;
    }

    Init();
    try {
        // One group for the wipe and every write: a crash or a failure midway keeps the old save.
        savestate::GroupScope group;
        DeleteLocalData();
        for (auto& [name, doc] : data.items())
            for (auto& [key, value] : doc.items()) Save(name, key, std::move(value));
        group.Commit();
    } catch (...) {
        Init();
        throw;
    }
    engine::Log::Info("导入成功！");
    return true;
}

void SaveManager::DeleteLocalData() {
    S().allFileName.Clear();
    S().saveFileIndexDic.clear();
    S().allFileMessage.clear();
    S().saveFileIndexDic[allFileNameStr] = 0;
    S().indexPending = false;
    S().pendingDocuments.Clear();
    if (!engine::Application::IsPlaying()) {
        saveMethod = std::make_shared<PreferencesSaveMethod>();
        saveMethod->DeletAll();
        saveMethod = std::make_shared<FileSavingMethod>();
        saveMethod->DeletAll();
        saveMethod = std::make_shared<KeyValueSaveMethod>();
    }
    saveMethod->DeletAll();
    QIVLog::Log("清除数据成功!!!");
    QIVLog::Log("检测是否有存档1", engine::PlayerPrefs::HasKey("GameSetting_First"));
}

}  // namespace game
