// Feeds arbitrary bytes to the preferences as their file. A file that reads as a JSON object gives
// every member back (texts as written) and keeps what each typed getter reads through a change, a
// save and a fresh read; any other file is set aside with its bytes unchanged and reads as empty.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"

namespace {

using fuzzing::Check;

namespace fs = std::filesystem;
namespace prefs = engine::PlayerPrefs;
using engine::json::Json;

constexpr const char* kChanged = "fuzz-changed";

// A folder of its own, in memory where there is one: every save flushes to the disk.
std::string Folder() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "daynight-fuzz-prefs-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr, "no scratch folder");
    return pattern;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Reading {
    bool has;
    std::string text;
    int integer;
    float number;
    bool operator==(const Reading&) const = default;
};

Reading Read(const std::string& key) {
    return {prefs::HasKey(key), prefs::GetString(key, "\x01none"), prefs::GetInt(key, -12345),
            prefs::GetFloat(key, -0.5f)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        engine::Log::SetConsoleEnabled(false);
        std::string f = Folder();
        engine::Application::SetPersistentDataPath(f);
        return f;
    }();
    static const bool cleanUp = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder, ec);
        });
        return true;
    }();
    (void)cleanUp;
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = prefs::FilePath();
    engine::Files::WriteAllText(path, bytes);
    prefs::Reset();

    // What the file holds, read as the preferences read text.
    Json expected;
    bool object = false;
    try {
        expected = engine::json::Parse(engine::Files::ReadAllText(path));
        object = expected.is_object();
    } catch (const Json::exception&) {
    }

    if (!object) {
        Check(!prefs::HasKey(kChanged), "a damaged file gave a value");
        Check(!engine::Files::FileExists(path), "a damaged file was left in place");
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(folder)) kept = kept || Bytes(entry.path()) == bytes;
        Check(kept, "a damaged file was not set aside unchanged");
        prefs::Reset();
        return 0;
    }

    std::vector<std::string> keys;
    std::vector<Reading> before;
    for (const auto& [key, value] : expected.items()) {
        if (key == kChanged) continue;
        keys.push_back(key);
        before.push_back(Read(key));
        Check(before.back().has, "a member is missing");
        if (value.is_string())
            Check(before.back().text == value.get<std::string>(), "a text reads differently");
    }
    prefs::SetString(kChanged, "x");
    prefs::Save();
    prefs::Reset();
    Check(prefs::GetString(kChanged) == "x", "a change was not saved");
    for (std::size_t i = 0; i < keys.size(); ++i)
        Check(Read(keys[i]) == before[i], "a value read differently after a save and a fresh read");
    prefs::Reset();
    return 0;
}
