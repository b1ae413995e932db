#include "engine/signal/OwnerToken.h"

#include <atomic>

namespace engine {

OwnerToken OwnerToken::New(std::string_view name) {
    static std::atomic<std::uint64_t> next{1};
    OwnerToken t;
    t.id_ = next.fetch_add(1, std::memory_order_relaxed);
    t.name_ = name;
    return t;
}

}  // namespace engine
