// Feeds arbitrary text to the language table, as assets/Lang/Mutilang.json could hold it, and looks up
// every key it lists (with arguments as well), so that bracketed names expand through whatever the
// table refers to: cycles, missing names, lone brackets, texts that name others many times. Every text
// comes back as valid UTF-8 within the size an expansion may make; a table that is no array of rows
// is logged and reads as empty.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/io/Files.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzCheck.h"
#include "game/core/GM.h"
#include "game/core/Mutilang.h"

namespace {

using fuzzing::Check;

using game::Mutilang;

// Beyond the longest text an expansion makes (64 KiB) with the arguments put in.
constexpr std::size_t kMaxText = (std::size_t{64} << 10) * 2;

game::GM& Manager() {
    static game::GM* gm = [] {
        game::GM* made = nullptr;
        engine::SceneManager::Register(
            1, "Fuzz", [&made](engine::Scene& s) { made = &s.CreateObject("GM").AddComponent<game::GM>(); });
        engine::SceneManager::LoadNow(1);
        engine::Application::SetPlaying(true);
        return made;
    }();
    return *gm;
}

void CheckText(const std::string& text) {
    Check(engine::Files::ToValidUtf8(text) == text, "a text that is no valid UTF-8");
    Check(text.size() <= kMaxText, "a text longer than an expansion may make");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture* log = new engine::LogCapture();
    game::GM& gm = Manager();
    log->Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    gm.usefulAssets.langAsset = std::make_shared<engine::TextAsset>("lang", text);
    Mutilang::ClearCache();
    Mutilang::Init();
    const auto rows = nlohmann::json::parse(text, nullptr, false);
    if (!rows.is_array()) {
        Check(!Mutilang::LangConfigDic || Mutilang::LangConfigDic->empty(), "a refused table kept rows");
        return 0;
    }
    // The keys the table holds, and a bracketed name made of each.
    const auto table = *Mutilang::LangConfigDic;
    int looked = 0;
    for (const auto& [key, value] : table) {
        if (++looked > 64) break;
        CheckText(Mutilang::Get(key));
        CheckText(Mutilang::Get(key, 1, "二"));
        CheckText(Mutilang::Get("[" + key + "] and [" + key + "]"));
    }
    CheckText(Mutilang::Get("[missing] [ ] ]["));
    return 0;
}
