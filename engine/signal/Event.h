#pragma once
// Typed events. Every listener has an owner whose death drops it: a method's owner is its object
// (a Trackable, or an interface of one) unless another is named; a plain callable is added with its
// owner. Methods are removed by the same object and method, callables by the id Add returned. Raise
// walks a snapshot, so a handler may add or remove listeners, or destroy the sender, while the event
// runs. Main thread only.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/signal/Lifetime.h"

namespace engine {

using ListenerId = std::uint64_t;

namespace detail {
inline ListenerId NextListenerId() {
    static ListenerId next = 1;
    return next++;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    // Copying an object does not copy who listens to it.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Adds obj->method, owned by `obj`, which must be a Trackable (seen through an interface, the
    // Trackable that implements it). Adding the same pair twice calls it twice, as a multicast
    // delegate does.
    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Trackable, T> || std::is_polymorphic_v<T>,
                      "a listener object that is not a Trackable needs its owner named");
        LifeRef life = LifeOf(*obj);
        assert(!life.expired() && "a listener object must be a Trackable, or its owner named");
        AddMethod(std::move(life), obj, method);
    }
    // Adds obj->method, dropped once `owner` dies (an object owned by another, such as a manager
    // that the game manager keeps).
    template <class T>
    void Add(const Trackable& owner, T* obj, void (T::*method)(Args...)) {
        AddMethod(owner.Life(), obj, method);
    }

    // Removes the last added obj->method, if any.
    template <class T>
    void Remove(T* obj, void (T::*method)(Args...)) {
        const Key key = MakeKey(obj, method);
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if ((*it)->key == key) {
                listeners_.erase(std::next(it).base());
                return;
            }
        }
    }

    // A callable that belongs to `owner`: dropped once the owner dies.
    ListenerId Add(const Trackable& owner, Fn fn) {
        auto l = std::make_shared<Listener>();
        l->key.id = detail::NextListenerId();
        l->fn = {owner, std::move(fn)};
        const ListenerId id = l->key.id;
        listeners_.push_back(std::move(l));
        return id;
    }

    void Remove(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& l) { return l->key.id == id; });
    }

    bool HasListeners() {
        DropDead();
        return !listeners_.empty();
    }
    std::size_t ListenerCount() {
        DropDead();
        return listeners_.size();
    }
    void Clear() { listeners_.clear(); }

    void Raise(Args... args) {
        if (listeners_.empty()) return;
        if (listeners_.size() == 1) {
            // The usual case, a snapshot of one without a list.
            const auto only = listeners_.front();
            if (!only->fn(args...)) DropDead();
            return;
        }
        auto snapshot = listeners_;
        bool sawDead = false;
        for (const auto& l : snapshot)
            if (!l->fn(args...)) sawDead = true;
        if (sawDead) DropDead();
    }
    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct Key {
        const void* obj = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        const std::type_info* type = nullptr;
        ListenerId id = 0;
        bool operator==(const Key& o) const {
            return id == o.id && obj == o.obj && method == o.method &&
                   (type == o.type || (type && o.type && *type == *o.type));
        }
    };
    struct Listener {
        Key key;
        OwnedFn<void(Args...)> fn;
    };

    template <class T>
    static Key MakeKey(T* obj, void (T::*method)(Args...)) {
        using M = void (T::*)(Args...);
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        Key k;
        k.obj = obj;
        std::memcpy(k.method.data(), &method, sizeof(M));
        k.type = &typeid(M);
        return k;
    }

    template <class T>
    void AddMethod(LifeRef life, T* obj, void (T::*method)(Args...)) {
        auto l = std::make_shared<Listener>();
        l->key = MakeKey(obj, method);
        l->fn = {std::move(life),
                 [obj, method](Args... args) { (obj->*method)(std::forward<Args>(args)...); }};
        listeners_.push_back(std::move(l));
    }

    void DropDead() {
        std::erase_if(listeners_, [](const auto& l) { return !l->fn.Live(); });
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace engine
