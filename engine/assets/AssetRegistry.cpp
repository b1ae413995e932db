/*
 * Keeps assets in one process-wide table keyed by type and address, and reads text files into it
 * on first demand. Registering and finding act on the table at once, while LoadErased only queues
 * a request with the frame in which it falls due. Update, run in the engine's AssetCompletions
 * slot, takes out the due requests, looks each one up at that moment and hands the result to its
 * callback. The test controls share this state: frame counts are read when a load starts, failures
 * when it completes.
 */
#include "engine/assets/AssetRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/platform/ResetRegistry.h"
#include "engine/time/Engine.h"
#include "engine/time/Time.h"

namespace engine::Assets {
namespace {

struct Pending {
    std::uint64_t dueFrame;
    std::type_index type;
    std::string address;
    OwnedFn<void(Erased)> done;
};

struct State {
    std::map<std::pair<std::type_index, std::string>, Erased> assets;
    std::map<std::string, int> frames;
    std::map<std::string, bool> failing;
    std::vector<Pending> pending;
    std::string root;
    std::uint64_t started = 0;
    bool hooked = false;
};

State& S() {
    static State s;
    return s;
}

const RegisteredReset kReset{[] { Reset(); }};

// Runs when a load falls due, so an asset registered after the load started is still found. Only
// text falls back to disk; another type without a registration gives null.
Erased Resolve(std::type_index type, const std::string& address) {
    if (Erased e = FindErased(type, address)) return e;
    if (type == std::type_index(typeid(TextAsset))) return LoadText(address);
    return nullptr;
}

}  // namespace

std::string Root() {
    if (!S().root.empty()) return S().root;
    if (const char* env = std::getenv("DAYNIGHT_ASSETS"); env && *env) return env;
#ifdef DAYNIGHT_DEFAULT_ASSETS
    return DAYNIGHT_DEFAULT_ASSETS;
#else
    return "assets";
#endif
}

void SetRoot(std::string folder) {
    S().root = std::move(folder);
}

void RegisterErased(std::type_index type, const std::string& address, Erased asset) {
    S().assets[{type, address}] = std::move(asset);
}

Erased FindErased(std::type_index type, const std::string& address) {
    auto& a = S().assets;
    auto it = a.find({type, address});
    return it == a.end() ? nullptr : it->second;
}

std::shared_ptr<TextAsset> LoadText(const std::string& address) {
    if (auto t = Find<TextAsset>(address)) return t;
    if (address.empty()) return nullptr;
    const std::string path = Root() + "/" + address;
    std::error_code ec;
    // A folder opens as a stream that reads as empty: it must not pass for an empty file.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    // An empty file sets the fail bit of text, not the bad bit of in, so it still becomes an asset
    // with empty text.
    text << in.rdbuf();
    if (in.bad()) return nullptr;
    std::string name = address;
    // The folder part goes first, so that a dot in a folder name cannot cut the name:
    // "ui.v2/menu.en.json" becomes "menu.en".
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
    auto asset = std::make_shared<TextAsset>(std::move(name), text.str());
    asset->path = path;
    Register(address, asset);
    return asset;
}

std::string WhyNoText(const std::string& address) {
    const std::string path = Root() + "/" + address;
    const std::string quoted = "\"" + path + "\"";
    std::error_code ec;
    const auto link = std::filesystem::symlink_status(path, ec);
    // An empty address makes the path the root folder itself, which the switch below would report
    // as a folder.
    if (address.empty() || link.type() == std::filesystem::file_type::not_found)
        return "there is no file " + quoted;
    const auto target = std::filesystem::status(path, ec);
    switch (target.type()) {
        case std::filesystem::file_type::directory:
            return quoted + " is a folder, not a file";
        case std::filesystem::file_type::not_found:
            return quoted + " is a link to nothing";
        case std::filesystem::file_type::regular:
            return quoted + " cannot be read";
        default:
            return quoted + " is not a file";
    }
}

void LoadErased(std::type_index type, const std::string& address, OwnedFn<void(Erased)> done) {
    if (address.empty()) throw std::invalid_argument("an asset address must not be empty");
    auto& s = S();
    if (!s.hooked) {
        s.hooked = true;
        Engine::Register(FrameSlot::AssetCompletions, [] { Update(); });
    }
    int frames = 1;
    // At least one frame, so a load is never due in the frame that started it: from frame 100, a
    // setting of 3 gives 103 and 0 gives 101.
    if (auto it = s.frames.find(address); it != s.frames.end()) frames = std::max(1, it->second);
    ++s.started;
    s.pending.push_back(
        {Time::frameCount() + static_cast<std::uint64_t>(frames), type, address, std::move(done)});
}

void SetLoadFrames(const std::string& address, int frames) {
    S().frames[address] = frames;
}
void SetFailing(const std::string& address, bool failing) {
    S().failing[address] = failing;
}
std::size_t PendingCount() {
    return S().pending.size();
}
std::uint64_t LoadsStarted() {
    return S().started;
}

void Update() {
    auto& s = S();
    const std::uint64_t frame = Time::frameCount();
    // Due loads move out before any callback runs, because a callback may start another load, and
    // growing pending would invalidate the iterator.
    std::vector<Pending> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->dueFrame <= frame) {
            due.push_back(std::move(*it));
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) {
        // Tested right before the call, since an earlier callback of this batch may have destroyed
        // the owner.
        if (!p.done.Live()) continue;
        const bool fail = s.failing.count(p.address) && s.failing[p.address];
        p.done(fail ? nullptr : Resolve(p.type, p.address));
    }
}

void Reset() {
    auto& s = S();
    s.assets.clear();
    s.frames.clear();
    s.failing.clear();
    s.pending.clear();
    s.root.clear();
    s.started = 0;
}

}  // namespace engine::Assets
