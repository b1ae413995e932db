#include "game/core/Mutilang.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"
#include "game/core/Expand.h"
#include "game/core/GM.h"

namespace game {

std::unique_ptr<std::map<std::string, std::string>> Mutilang::LangConfigDic;
bool Mutilang::ignoreError = false;

namespace {

using Table = std::map<std::string, std::string>;

// One expansion makes no text longer than kMaxTextBytes, and the texts it copies and searches add up
// to at most kMaxWorkBytes: entries that each name the next several times would otherwise grow
// exponentially.
constexpr std::size_t kMaxTextBytes = std::size_t{64} << 10;
constexpr std::size_t kMaxWorkBytes = std::size_t{16} << 20;

// An empty table is read again at every lookup: what is wrong is said once, not at every text.
const engine::TextAsset* reported = nullptr;
bool reportedNone = false;

const engine::RegisteredReset kReset{[] {
    Mutilang::ClearCache();
    Mutilang::ignoreError = false;
    reported = nullptr;
    reportedNone = false;
}};

std::string Column() {
    if (!engine::Application::IsPlaying()) return "cn";
    const GM* gm = GM::ins;
    if (!gm || !gm->settingData) return "cn";
    return gm->settingData->Language();
}

bool HasReferences(const std::string& text) {
    return text.find('[') != std::string::npos && text.find(']') != std::string::npos;
}

void WarnMissing(std::string_view key) {
    if (engine::Application::IsPlaying() && !Mutilang::ignoreError)
        engine::Log::Warning(
            Expand::SetColor("不存在的key[" + std::string(key) + "]", engine::Color(0, 1, 1, 1)));
}

// The next bracketed name of `raw` from `pos` on, and `pos` moved past its "]". Empty pairs are
// skipped; a "[" without a later "]" ends the names, as plain text.
std::optional<std::string_view> NextName(std::string_view raw, std::size_t& pos) {
    for (;;) {
        const std::size_t open = raw.find('[', pos);
        if (open == std::string_view::npos) return std::nullopt;
        const std::size_t close = raw.find(']', open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        pos = close + 1;
        if (close > open + 1) return raw.substr(open + 1, close - open - 1);
    }
}

// Replaces every occurrence of `name` in `text`, searching on after each inserted value, and adds
// the bytes searched and written to `work`. False, with `text` unchanged, when the result would be
// longer than kMaxTextBytes.
bool ReplaceAll(std::string& text, std::string_view name, std::string_view value, std::size_t& work) {
    // A plain search costs up to the name's length per byte of text: fine for names of a few words,
    // not for a long one searched through a long text.
    constexpr std::size_t kLongName = 64;
    using Searcher = std::boyer_moore_searcher<std::string_view::const_iterator>;
    std::optional<Searcher> longName;
    if (name.size() > kLongName) longName.emplace(name.begin(), name.end());
    std::vector<std::size_t> found;
    for (std::size_t from = 0;;) {
        std::size_t at = std::string::npos;
        if (!longName) {
            at = text.find(name, from);
        } else if (const auto it =
                       std::search(text.cbegin() + static_cast<std::ptrdiff_t>(from), text.cend(), *longName);
                   it != text.cend()) {
            at = static_cast<std::size_t>(it - text.cbegin());
        }
        if (at == std::string::npos) break;
        found.push_back(at);
        from = at + name.size();
    }
    work += text.size();
    if (found.empty()) return true;
    const std::size_t kept = text.size() - found.size() * name.size();
    if (value.size() > 0 && found.size() > (kMaxTextBytes - std::min(kept, kMaxTextBytes)) / value.size())
        return false;
    std::string out;
    out.reserve(kept + found.size() * value.size());
    std::size_t pos = 0;
    for (const std::size_t at : found) {
        out.append(text, pos, at - pos);
        out.append(value);
        pos = at + name.size();
    }
    out.append(text, pos);
    if (out.size() > kMaxTextBytes) return false;
    work += out.size();
    text = std::move(out);
    return true;
}

// "a → b → a" for the cycle from `steps[from]` back to it, the middle left out of a long one.
template <class Steps>
std::string Chain(const Steps& steps, std::size_t from) {
    std::string out;
    const std::size_t n = steps.size() - from;
    for (std::size_t i = 0; i < n; ++i) {
        if (n > 8 && i == 4) {
            out += " → …";
            i = n - 4;
            continue;
        }
        if (i > 0) out += " → ";
        out += steps[from + i].key;
    }
    return out + " → " + std::string(steps[from].key);
}

// The text of `key`, whose entry `raw` holds references, with every bracketed name replaced by that
// name's own expanded text, to any depth and without recursion. Each entry is expanded once per
// call and its result reused. A name that leads back to an entry still being expanded (a cycle)
// is left as the bare name; the first such is logged. Past the size bounds the entry comes back as
// written, logged.
std::string ExpandReferences(const Table& table, std::string_view key, const std::string& raw) {
    struct Step {
        std::string_view key, raw;
        std::size_t scan = 0;                  // where the next name is looked for in raw
        std::optional<std::string_view> name;  // the name being resolved
        std::string text;                      // raw without brackets, the names so far replaced
    };
    struct Entry {
        std::optional<std::string> text;  // the result; none while the entry is being expanded
        std::size_t step = 0;             // its place in `steps` meanwhile
    };
    // Entries met so far; missing ones read as their names.
    std::unordered_map<std::string_view, Entry> entries;
    std::vector<Step> steps;
    std::size_t work = 0;
    bool cycleLogged = false;
    const auto begin = [&](std::string_view k, std::string_view r) {
        entries.emplace(k, Entry{std::nullopt, steps.size()});
        Step step;
        step.key = k;
        step.raw = r;
        step.text.reserve(r.size());
        for (const char c : r)
            if (c != '[' && c != ']') step.text += c;
        work += sizeof(Step) + r.size();
        steps.push_back(std::move(step));
    };
    const auto stop = [&](const char* why, std::size_t bound) {
        engine::Log::Error("language table: expanding \"" + std::string(key) + "\" " + why + " " +
                           std::to_string(bound) + " bytes; left unexpanded");
        return raw;
    };

    begin(key, raw);
    for (;;) {
        if (work > kMaxWorkBytes) return stop("copies and searches more than", kMaxWorkBytes);
        Step& step = steps.back();
        if (step.text.size() > kMaxTextBytes) return stop("makes a text longer than", kMaxTextBytes);
        if (!step.name) step.name = NextName(step.raw, step.scan);
        if (!step.name) {
            std::optional<std::string>& result = entries[step.key].text;
            result = std::move(step.text);
            steps.pop_back();
            if (steps.empty()) return *result;
            continue;
        }
        const std::string_view name = *step.name;
        std::string_view value;
        if (const auto seen = entries.find(name); seen != entries.end()) {
            if (seen->second.text) {
                value = *seen->second.text;
            } else {
                value = name;
                if (!cycleLogged) {
                    engine::Log::Error("language table: \"" + std::string(name) +
                                       "\" refers to itself through " + Chain(steps, seen->second.step) +
                                       "; that reference is left as its name");
                    cycleLogged = true;
                }
            }
        } else if (const auto entry = table.find(std::string(name)); entry == table.end()) {
            WarnMissing(name);
            value = *entries.emplace(name, Entry{std::string(name)}).first->second.text;
        } else if (HasReferences(entry->second)) {
            begin(entry->first, entry->second);  // `step` is invalid from here on
            continue;
        } else {
            value = entry->second;
        }
        if (!ReplaceAll(step.text, name, value, work)) return stop("makes a text longer than", kMaxTextBytes);
        step.name.reset();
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
    nlohmann::ordered_json rows;
    std::string fault;
    try {
        rows = nlohmann::ordered_json::parse(asset->text);
        if (!rows.is_array()) fault = "it is not a JSON array of rows";
    } catch (const std::exception& e) {
        fault = e.what();
    }
    if (!fault.empty()) {
        if (reported != asset)
            engine::Log::Error("language table \"" + asset->Where() + "\" cannot be read: " + fault +
                               "; every text shows its key");
        reported = asset;
        return;
    }
    reported = nullptr;
    const std::string column = Column();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (!row.is_object()) {
            engine::Log::Error("language table \"" + asset->Where() + "\": row " + std::to_string(i) +
                               " is not an object; it is left out");
            continue;
        }
        if (!row.contains(column)) continue;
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

bool Mutilang::HaveKey(const std::string& key) {
    return LangConfigDic && LangConfigDic->count(key) > 0;
}

std::string Mutilang::Get(const std::string& key, const std::vector<engine::FormatArg>& args) {
    if (!LangConfigDic || LangConfigDic->empty()) Init();
    if (key.empty()) return "";
    const auto it = LangConfigDic->find(key);
    if (it == LangConfigDic->end()) {
        WarnMissing(key);
        return key;
    }
    const std::string text =
        HasReferences(it->second) ? ExpandReferences(*LangConfigDic, it->first, it->second) : it->second;
    if (!args.empty())
        return engine::Format(text, std::span<const engine::FormatArg>(args.data(), args.size()));
    return text;
}

}  // namespace game
