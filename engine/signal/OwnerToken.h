#pragma once
// Identity of an owner (a requester of the time scale, a holder of a flag, ...) that is never reused,
// unlike an address. Copies of a token compare equal; two tokens made by New() never do.

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class OwnerToken {
public:
    OwnerToken() = default;  // the empty token: owned by nobody
    static OwnerToken New(std::string_view name = {});

    std::uint64_t Id() const { return id_; }
    bool Empty() const { return id_ == 0; }
    // The owner's text form, for log lines.
    const std::string& Name() const { return *name_; }
    void SetName(std::string_view name);

    friend bool operator==(const OwnerToken& a, const OwnerToken& b) { return a.id_ == b.id_; }
    friend auto operator<=>(const OwnerToken& a, const OwnerToken& b) { return a.id_ <=> b.id_; }

private:
    std::uint64_t id_ = 0;
    // Names are interned: a token stays two words, which keeps every component's hot fields in the
    // first cache line of the object.
    const std::string* name_ = &kNoName;
    static const std::string kNoName;
};

}  // namespace engine

template <>
struct std::hash<engine::OwnerToken> {
    std::size_t operator()(const engine::OwnerToken& t) const noexcept {
        return std::hash<std::uint64_t>{}(t.Id());
    }
};
