#pragma once
// A map from owner to value that enumerates like the game's dictionaries: entries in the order their
// owners were first added; replacing a value keeps its place; an entry added after removals takes the
// place of the most recently removed entry.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/signal/OwnerToken.h"

namespace game {

template <class V>
class OwnerMap {
public:
    void Set(const engine::OwnerToken& owner, V value) {
        if (auto i = IndexOf(owner)) {
            slots_[*i]->second = std::move(value);
            return;
        }
        if (!free_.empty()) {
            const std::size_t i = free_.back();
            free_.pop_back();
            slots_[i].emplace(owner, std::move(value));
        } else {
            slots_.emplace_back(std::in_place, owner, std::move(value));
        }
        ++count_;
    }

    bool Remove(const engine::OwnerToken& owner) {
        auto i = IndexOf(owner);
        if (!i) return false;
        slots_[*i].reset();
        free_.push_back(*i);
        --count_;
        return true;
    }

    bool Contains(const engine::OwnerToken& owner) const { return IndexOf(owner).has_value(); }
    const V* Find(const engine::OwnerToken& owner) const {
        auto i = IndexOf(owner);
        return i ? &slots_[*i]->second : nullptr;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() {
        slots_.clear();
        free_.clear();
        count_ = 0;
    }

    // Calls f(owner, value) for each entry in enumeration order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& s : slots_)
            if (s) f(s->first, s->second);
    }

private:
    std::optional<std::size_t> IndexOf(const engine::OwnerToken& owner) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i] && slots_[i]->first == owner) return i;
        return std::nullopt;
    }

    std::vector<std::optional<std::pair<engine::OwnerToken, V>>> slots_;
    std::vector<std::size_t> free_;  // most recently freed last
    std::size_t count_ = 0;
};

}  // namespace game
