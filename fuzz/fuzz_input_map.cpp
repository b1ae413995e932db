// Feeds arbitrary text to the input-map readers, as assets/Input/InputSystemControls.json and
// assets/Input/InputActionsDefault.json could hold it: the engine's action-asset reader (refusing with
// std::runtime_error) and the game's two wrappers, which log a refused map and go on with the bare
// actions. Every asset that reads can be enabled and disabled again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/assets/AssetRegistry.h"
#include "engine/input/InputAction.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzCheck.h"
#include "game/input/InputActionsDefault.h"
#include "game/input/InputSystemControls.h"

using fuzzing::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture* log = new engine::LogCapture();
    log->Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto asset = engine::InputActionAsset::FromJson(text);
        Check(asset != nullptr, "an asset read as none");
        asset->Enable();
        asset->Disable();
    } catch (const std::runtime_error&) {
    }

    for (const char* address : {"Input/InputSystemControls.json", "Input/InputActionsDefault.json"})
        engine::Assets::Register(address, std::make_shared<engine::TextAsset>(address, text));
    {
        game::InputSystemControls controls;
        controls.Enable();
        Check(controls.FindAction("Move") != nullptr, "the game's controls lack an action");
        controls.Disable();
    }
    {
        game::InputActionsDefault defaults;
        defaults.Enable();
        defaults.Disable();
    }
    engine::Assets::Reset();
    return 0;
}
