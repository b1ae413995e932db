/*
 * Hands out ids from one process-wide atomic counter and keeps a single shared copy of each
 * distinct name.
 */
#include "engine/signal/OwnerToken.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace engine {

const std::string OwnerToken::kNoName;

OwnerToken OwnerToken::New(std::string_view name) {
    // Starts at 1 because id 0 marks the empty token.
    static std::atomic<std::uint64_t> next{1};
    OwnerToken t;
    t.id_ = next.fetch_add(1, std::memory_order_relaxed);
    if (!name.empty()) t.SetName(name);
    return t;
}

void OwnerToken::SetName(std::string_view name) {
    static std::mutex mutex;
    static std::unordered_set<std::string> names;  // node-based: addresses stay put
    std::lock_guard lock(mutex);
    // A repeated name yields the entry already stored.
    name_ = &*names.emplace(name).first;
}

}  // namespace engine
