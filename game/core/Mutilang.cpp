#include "game/core/Mutilang.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"

namespace game {

std::unique_ptr<std::map<std::string, std::string>> Mutilang::LangConfigDic;
bool Mutilang::ignoreError = false;

namespace {

// An empty table is read again at every lookup: what is wrong is said once, not at every text.
const engine::TextAsset* reported = nullptr;
bool reportedNone = false;

const engine::RegisteredReset kReset{[] {
    Mutilang::ClearCache();
    Mutilang::ignoreError = false;
    reported = nullptr;
    reportedNone = false;
}};

// References nested deeper than this are taken as a cycle.
constexpr int kMaxExpandDepth = 8;

std::string Column() {
    if (!engine::Application::IsPlaying()) return "cn";
    const GM* gm = GM::ins;
    if (!gm || !gm->settingData) return "cn";
    return gm->settingData->Language();
}

void ReplaceAll(std::string& text, const std::string& name, const std::string& value) {
    std::size_t pos = 0;
    while ((pos = text.find(name, pos)) != std::string::npos) {
        text.replace(pos, name.size(), value);
        pos += value.size();
    }
}

}  // namespace

void Mutilang::Init() {
    LangConfigDic = std::make_unique<std::map<std::string, std::string>>();
    const GM* gm = GM::ins;
    const engine::TextAsset* asset = gm ? gm->usefulAssets.langAsset.get() : nullptr;
    if (!asset) {
        if (!reportedNone) engine::Log::Error("language table: no table asset is set");
        reportedNone = true;
        return;
    }
    reportedNone = false;
    const auto rows = nlohmann::ordered_json::parse(asset->text, nullptr, false);
    if (!rows.is_array()) {
        if (reported != asset) engine::Log::Error("language table: \"" + asset->name + "\" is not a JSON array of rows");
        reported = asset;
        return;
    }
    reported = nullptr;
    const std::string column = Column();
    for (const auto& row : rows) {
        if (!row.is_object() || !row.contains(column)) continue;
        const auto key = row.find("key");
        const auto& value = row[column];
        if (key == row.end() || !key->is_string() || !value.is_string()) {
            engine::Log::Error("language table: a row of \"" + column + "\" lacks a text key or value");
            continue;
        }
        const std::string k = key->get<std::string>();
        if (LangConfigDic->count(k)) {
            engine::Log::Error("重复key:" + k);
            continue;
        }
        LangConfigDic->emplace(k, value.get<std::string>());
    }
}

bool Mutilang::HaveKey(const std::string& key) { return LangConfigDic && LangConfigDic->count(key) > 0; }

std::string Mutilang::Get(const std::string& key, const std::vector<engine::FormatArg>& args) {
    return Lookup(key, args, 0);
}

std::string Mutilang::Lookup(const std::string& key, const std::vector<engine::FormatArg>& args, int depth) {
    if (!LangConfigDic || LangConfigDic->empty()) Init();
    if (key.empty()) return "";
    auto it = LangConfigDic->find(key);
    if (it == LangConfigDic->end()) {
        if (engine::Application::IsPlaying() && !ignoreError)
            engine::Log::Warning(Expand::SetColor("不存在的key[" + key + "]", engine::Color(0, 1, 1, 1)));
        return key;
    }
    std::string text = it->second;
    if (text.find('[') != std::string::npos && text.find(']') != std::string::npos) {
        if (depth >= kMaxExpandDepth) {
            engine::Log::Error("language table: \"" + key + "\" refers to itself; left unexpanded");
            return text;
        }
        std::vector<std::string> names;
        std::size_t pos = 0;
        for (;;) {
            const std::size_t open = text.find('[', pos);
            if (open == std::string::npos) break;
            const std::size_t close = text.find(']', open + 1);
            if (close == std::string::npos) break;  // an unclosed "[" stays plain text
            if (close > open + 1) names.push_back(text.substr(open + 1, close - open - 1));
            pos = close + 1;
        }
        std::erase(text, '[');
        std::erase(text, ']');
        for (const std::string& name : names) ReplaceAll(text, name, Lookup(name, {}, depth + 1));
    }
    if (!args.empty()) return engine::Format(text, std::span<const engine::FormatArg>(args.data(), args.size()));
    return text;
}

}  // namespace game
