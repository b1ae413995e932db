#pragma once
// Arrays kept for reuse by length. A request for n takes a kept array of length n, 2n, 3n or 4n (the
// first found), else makes one of length n; callers use the length they get.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace game {

template <class T>
class ArrayPool {
public:
    using Array = std::shared_ptr<std::vector<T>>;

    Array Get(int length) {
        if (length < 0) length = 0;
        for (long long k = 1; k <= 4; ++k) {
            auto it = stacks_.find(static_cast<long long>(length) * k);
            if (it != stacks_.end() && !it->second.empty()) {
                Array a = std::move(it->second.back());
                it->second.pop_back();
                return a;
            }
        }
        return std::make_shared<std::vector<T>>(static_cast<std::size_t>(length));
    }
    // Keeps `array` for its own length; its contents are left as they are.
    void Recycle(Array array, const char* nullMessage) {
        if (!array) {
            engine::Log::Error(nullMessage);
            return;
        }
        stacks_[static_cast<long long>(array->size())].push_back(std::move(array));
    }
    std::size_t Kept(int length) const {
        auto it = stacks_.find(length);
        return it == stacks_.end() ? 0 : it->second.size();
    }

private:
    std::map<long long, std::vector<Array>> stacks_;
};

}  // namespace game
