#pragma once
// Counts the identifiers of an action-asset description: every map, action and binding has one.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace testsupport {

struct IdCount {
    std::size_t total = 0;
    std::size_t distinct = 0;
};

inline IdCount CountIds(std::string_view description) {
    const auto json = nlohmann::json::parse(description);
    std::set<std::string> ids;
    std::size_t total = 0;
    auto add = [&](const nlohmann::json& item) {
        ids.insert(item["id"].get<std::string>());
        ++total;
    };
    for (const auto& m : json["maps"]) {
        add(m);
        for (const auto& a : m["actions"]) add(a);
        for (const auto& b : m["bindings"]) add(b);
    }
    return {total, ids.size()};
}

}  // namespace testsupport
