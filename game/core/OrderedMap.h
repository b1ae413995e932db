#pragma once
// A map that enumerates like the game's dictionaries: entries in the order their keys were first
// added; replacing a value keeps its place; an entry added after removals takes the place of the most
// recently removed entry. Lookups walk the entries, which suits the handful that each map holds.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace game {

template <class K, class V>
class OrderedMap {
public:
    void Set(const K& key, V value) {
        if (auto i = IndexOf(key)) {
            slots_[*i]->second = std::move(value);
            return;
        }
        if (!free_.empty()) {
            const std::size_t i = free_.back();
            free_.pop_back();
            slots_[i].emplace(key, std::move(value));
        } else {
            slots_.emplace_back(std::in_place, key, std::move(value));
        }
        ++count_;
    }

    bool Remove(const K& key) {
        auto i = IndexOf(key);
        if (!i) return false;
        slots_[*i].reset();
        free_.push_back(*i);
        --count_;
        return true;
    }

    bool Contains(const K& key) const { return IndexOf(key).has_value(); }
    const V* Find(const K& key) const {
        auto i = IndexOf(key);
        return i ? &slots_[*i]->second : nullptr;
    }
    V* Find(const K& key) {
        auto i = IndexOf(key);
        return i ? &slots_[*i]->second : nullptr;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() {
        slots_.clear();
        free_.clear();
        count_ = 0;
    }

    // Calls f(key, value) for each entry in enumeration order.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& s : slots_)
            if (s) f(s->first, s->second);
    }

private:
    std::optional<std::size_t> IndexOf(const K& key) const {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i] && slots_[i]->first == key) return i;
        return std::nullopt;
    }

    std::vector<std::optional<std::pair<K, V>>> slots_;
    std::vector<std::size_t> free_;  // most recently freed last
    std::size_t count_ = 0;
};

}  // namespace game
