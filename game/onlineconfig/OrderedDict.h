#pragma once
// OrderedDict: a text-keyed map that keeps its entries in the order they were added, as the
// package's data lists them (update texts are walked in that order). Lookups are linear: the maps
// hold a handful of entries.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::OnlineConfigMng {

template <class V>
class OrderedDict {
public:
    using Entry = std::pair<std::string, V>;

    // The value of `key`, replaced in its place when the key is there, else added at the end.
    V& Set(std::string key, V value) {
        if (V* v = Find(key)) return *v = std::move(value);
        return entries_.emplace_back(std::move(key), std::move(value)).second;
    }
    V* Find(std::string_view key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(std::string_view key) const { return const_cast<OrderedDict*>(this)->Find(key); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

using TextDict = OrderedDict<std::string>;

}  // namespace game::OnlineConfigMng
