#pragma once
// Handle<T>: the reference to keep across frames. It reads empty once its object is destroyed (at the
// moment Destroy is called, not when the memory goes). T may be incomplete where a handle is only
// stored, copied or read; making one from a T* needs T complete.
//
// While a clone is being made, handles copied into the copy are recorded and, once the whole copy
// exists, those that pointed into the original tree are pointed at the matching part of the copy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/signal/Lifetime.h"

namespace engine {

namespace detail {

class CloneRemap {
public:
    using Thunk = void (*)(void* handle, const CloneRemap& remap);

    // Original part of the tree -> its copy.
    void Map(const Trackable& original, Trackable& copy) {
        parts_[original.Life().lock().get()] = {&original, &copy};
    }
    void Track(void* handle, Thunk thunk) { handles_[handle] = thunk; }
    void Untrack(void* handle) { handles_.erase(handle); }
    // Points every recorded handle that refers into the original at the copy.
    void Apply();

    // The copy that `life` (an original part) maps to, with the original, or nulls.
    std::pair<const Trackable*, Trackable*> Find(const LifeState* life) const {
        auto it = parts_.find(life);
        return it == parts_.end() ? std::pair<const Trackable*, Trackable*>{} : it->second;
    }

    static CloneRemap*& Current() {
        thread_local CloneRemap* current = nullptr;
        return current;
    }

private:
    std::unordered_map<const LifeState*, std::pair<const Trackable*, Trackable*>> parts_;
    std::unordered_map<void*, Thunk> handles_;
};

}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) {  // NOLINT: implicit, as a reference assignment is
        if (p) {
            ptr_ = p;
            life_ = static_cast<const Trackable*>(p)->Life();
        }
    }
    Handle(T& r) : Handle(&r) {}
    template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Handle(const Handle<U>& other)
        : Handle(other.Get()) {}

    Handle(const Handle& o) : ptr_(o.ptr_), life_(o.life_) { Track(); }
    Handle(Handle&& o) noexcept : ptr_(o.ptr_), life_(std::move(o.life_)) {
        o.ptr_ = nullptr;
        Track();
    }
    Handle& operator=(const Handle& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        Track();
        return *this;
    }
    Handle& operator=(Handle&& o) noexcept {
        ptr_ = o.ptr_;
        life_ = std::move(o.life_);
        o.ptr_ = nullptr;
        Track();
        return *this;
    }
    ~Handle() {
        if (auto* r = detail::CloneRemap::Current()) r->Untrack(this);
    }

    // The object, or nullptr once it is destroyed (or when the handle was never set).
    T* Get() const { return IsAlive(life_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Same object (two empty handles are equal; a destroyed object's handle equals an empty one).
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* p) { return a.Get() == p; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    void Track() {
        if (auto* r = detail::CloneRemap::Current(); r && ptr_) r->Track(this, &Remap);
    }
    static void Remap(void* self, const detail::CloneRemap& remap) {
        auto* h = static_cast<Handle*>(self);
        auto life = h->life_.lock();
        if (!life) return;
        auto [original, copy] = remap.Find(life.get());
        if (!copy) return;
        // The copy has the original's type, so T sits at the same offset from its Trackable part.
        const auto offset =
            reinterpret_cast<std::uintptr_t>(h->ptr_) - reinterpret_cast<std::uintptr_t>(original);
        h->ptr_ = reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(copy) + offset);
        h->life_ = copy->Life();
    }

    T* ptr_ = nullptr;
    LifeRef life_;
};

inline void detail::CloneRemap::Apply() {
    auto handles = std::move(handles_);
    handles_.clear();
    for (auto& [handle, thunk] : handles) thunk(handle, *this);
}

}  // namespace engine
