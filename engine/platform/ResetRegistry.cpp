#include "engine/platform/ResetRegistry.h"

#include <utility>
#include <vector>

namespace engine::ResetRegistry {
namespace {
struct Entry {
    ResetStage stage;
    std::function<void()> reset;
};
// Built on first use: registrations run during static initialisation, in any order of files.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void Add(ResetStage stage, std::function<void()> reset) {
    Entries().push_back({stage, std::move(reset)});
}

void ResetAll() {
    for (const ResetStage stage : {ResetStage::World, ResetStage::Stores}) {
        // By index: a reset may register another store (first use of a facility).
        for (std::size_t i = 0; i < Entries().size(); ++i) {
            if (Entries()[i].stage != stage) continue;
            auto reset = Entries()[i].reset;
            reset();
        }
    }
}

}  // namespace engine::ResetRegistry
