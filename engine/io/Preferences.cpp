/*
 * Keeps the preferences as one JSON object in memory, with a mark for unsaved changes. Getters and
 * setters reach it through one accessor, which reads the file on first use and again when the data
 * folder has changed. Setters and deletions only mark the change; Save writes the whole object
 * back. Changes not saved before the folder changes are dropped.
 */
#include "engine/io/Preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/io/Files.h"
#include "engine/io/JsonRecord.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/ResetRegistry.h"

namespace engine::PlayerPrefs {
namespace {

using Json = nlohmann::ordered_json;

struct State {
    std::string path;  // file the values were read from; empty when nothing is loaded
    Json values = Json::object();
    bool dirty = false;
};
State state;

Json& Values() {
    const std::string path = FilePath();
    if (state.path == path) return state.values;
    state = State{};
    // Stored before the file is read, so a missing or damaged file counts as loaded and is not
    // read again on the next call.
    state.path = path;
    if (!Files::FileExists(path)) return state.values;
    try {
        // Nesting is bounded as for the save documents: writing the file back recurses once per level.
        Json loaded = json::Parse(Files::ReadAllText(path));
        if (!loaded.is_object()) throw std::runtime_error("the file does not hold a JSON object");
        state.values = std::move(loaded);
    } catch (const std::exception& e) {
        const std::string aside = Files::UnusedPath(path + ".damaged");
        Log::Error("preferences file \"" + path + "\" is damaged and was set aside as \"" + aside +
                   "\": " + e.what());
        std::error_code ec;
        std::filesystem::rename(Files::PathOf(path), Files::PathOf(aside), ec);
    }
    return state.values;
}

void Put(std::string_view key, Json value) {
    // Runs before the mark is set: a load here replaces the whole state, mark included.
    Values()[std::string(key)] = std::move(value);
    state.dirty = true;
}

const Json* Find(std::string_view key) {
    Json& v = Values();
    auto it = v.find(std::string(key));
    return it == v.end() ? nullptr : &*it;
}

}  // namespace

std::string FilePath() {
    return Application::PersistentDataPath() + "/Preferences.json";
}

void SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}
void SetInt(std::string_view key, int value) {
    Put(key, value);
}
void SetFloat(std::string_view key, float value) {
    // JSON has no infinities or NaN; such a value would come back as null.
    Put(key, std::isfinite(value) ? Json(static_cast<double>(value)) : Json(0.0));
}

std::string GetString(std::string_view key, std::string_view fallback) {
    const Json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

int GetInt(std::string_view key, int fallback) {
    const Json* v = Find(key);
    if (!v || !v->is_number_integer()) return fallback;
    // Checked before the signed read, where a number above the 64-bit signed range would wrap:
    // 18446744073709551615 would come back as -1.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
        return fallback;
    const auto n = v->get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(n);
}

float GetFloat(std::string_view key, float fallback) {
    const Json* v = Find(key);
    if (!v || !v->is_number_float()) return fallback;
    const double d = v->get<double>();
    // Written as a negation so that NaN fails too; 1e39 is beyond float, and converting it would
    // be undefined.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return fallback;
    return static_cast<float>(d);
}

bool HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void DeleteKey(std::string_view key) {
    if (Values().erase(std::string(key)) > 0) state.dirty = true;
}

void DeleteAll() {
    Values() = Json::object();
    state.dirty = true;
}

void Save() {
    // Brings the state to the present folder first, so the path below is set and changes made for
    // another folder are not written into this one.
    Values();
    if (!state.dirty) return;
    Files::CreateDirectories(Application::PersistentDataPath());
    // Text that is not valid UTF-8 is written with replacement characters; by default dump would
    // throw.
    Files::WriteAllTextAtomic(state.path, state.values.dump(-1, ' ', false, Json::error_handler_t::replace));
    // Reached only when the write did not throw, so a failed save can be tried again.
    state.dirty = false;
}

void Reset() {
    state = State{};
}

namespace {
const RegisteredReset kReset{[] { Reset(); }};
}  // namespace

}  // namespace engine::PlayerPrefs
