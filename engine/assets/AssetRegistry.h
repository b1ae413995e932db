#pragma once
// The asset registry: addresses mapped to assets of any kind (text assets, prototypes, sprites,
// sound clips, ...). Text assets not registered are read from the assets folder, the address being
// a path inside it (UTF-8). Asynchronous loads complete on a later frame, on the main thread, in
// FrameSlot::AssetCompletions; a missing address delivers none. The reset registry forgets everything
// (registrations, pending loads, test controls). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/signal/Lifetime.h"

namespace engine {

struct TextAsset {
    std::string name;
    std::string text;
    std::string path;  // the file it was read from; empty for one made in code
    TextAsset() = default;
    TextAsset(std::string name_, std::string text_) : name(std::move(name_)), text(std::move(text_)) {}
    // How messages name it: its file, or its name when it has none.
    const std::string& Where() const { return path.empty() ? name : path; }
};

// A data file that the game cannot start without is missing or damaged; what() names the file and the
// cause. The program ends its start-up with it (exit status 1).
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Assets {

using Erased = std::shared_ptr<void>;

// The assets folder: SetRoot, else DAYNIGHT_ASSETS, else the assets/ folder of the source tree.
std::string Root();
void SetRoot(std::string folder);

void RegisterErased(std::type_index type, const std::string& address, Erased asset);
Erased FindErased(std::type_index type, const std::string& address);
// Starts a load; `done` gets the asset or none on a later frame, unless its owner has died by then.
// Throws std::invalid_argument for an empty address.
void LoadErased(std::type_index type, const std::string& address, OwnedFn<void(Erased)> done);

template <class T>
void Register(const std::string& address, std::shared_ptr<T> asset) {
    RegisterErased(typeid(T), address, std::static_pointer_cast<void>(std::move(asset)));
}
template <class T>
std::shared_ptr<T> Find(const std::string& address) {
    return std::static_pointer_cast<T>(FindErased(typeid(T), address));
}
// `done` belongs to `owner`: it is dropped once the owner dies.
template <class T>
void LoadAsync(const Trackable& owner, const std::string& address,
               std::function<void(std::shared_ptr<T>)> done) {
    LoadErased(typeid(T), address, {owner, [done = std::move(done)](Erased e) {
                                        if (done) done(std::static_pointer_cast<T>(std::move(e)));
                                    }});
}

// A text asset at `address`: registered, or the file under Root(); none when neither exists, or when
// what is there is no file that can be read (a folder, say).
std::shared_ptr<TextAsset> LoadText(const std::string& address);
// Why LoadText(address) gives none, naming the file: "there is no file \"...\"", "\"...\" is a folder,
// not a file", ...
std::string WhyNoText(const std::string& address);

// Test controls: loads of `address` take `frames` frames (default 1), or fail (deliver none).
void SetLoadFrames(const std::string& address, int frames);
void SetFailing(const std::string& address, bool failing);
std::size_t PendingCount();
std::uint64_t LoadsStarted();
// Steps pending loads (FrameSlot::AssetCompletions runs this).
void Update();
// Forgets every registration, pending load and test control.
void Reset();

}  // namespace Assets
}  // namespace engine
