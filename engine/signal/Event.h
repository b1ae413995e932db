#pragma once
// Typed events. Listeners are methods of objects (removed by the same object and method) or plain
// callables (removed by the id Add returned). A listener whose object is a Trackable that has died is
// skipped and dropped. Raise walks a snapshot, so a handler may add or remove listeners, or destroy
// the sender, while the event runs.

#include <array>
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

    // Adds obj->method. Adding the same pair twice calls it twice, as a multicast delegate does.
    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        auto l = std::make_shared<Listener>();
        l->key = MakeKey(obj, method);
        l->fn = [obj, method](Args... args) { (obj->*method)(std::forward<Args>(args)...); };
        if constexpr (std::is_base_of_v<Trackable, T>) l->life = obj->Life(), l->tracked = true;
        listeners_.push_back(std::move(l));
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

    ListenerId Add(Fn fn) { return AddFn(std::move(fn), {}, false); }
    // A callable that belongs to `owner`: dropped once the owner dies.
    ListenerId Add(const Trackable& owner, Fn fn) { return AddFn(std::move(fn), owner.Life(), true); }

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
        auto snapshot = listeners_;
        bool sawDead = false;
        for (const auto& l : snapshot) {
            if (l->tracked && !engine::IsAlive(l->life)) {
                sawDead = true;
                continue;
            }
            l->fn(args...);
        }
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
        Fn fn;
        LifeRef life;
        bool tracked = false;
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

    ListenerId AddFn(Fn fn, LifeRef life, bool tracked) {
        auto l = std::make_shared<Listener>();
        l->key.id = detail::NextListenerId();
        l->fn = std::move(fn);
        l->life = std::move(life);
        l->tracked = tracked;
        const ListenerId id = l->key.id;
        listeners_.push_back(std::move(l));
        return id;
    }

    void DropDead() {
        std::erase_if(listeners_, [](const auto& l) { return l->tracked && !engine::IsAlive(l->life); });
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace engine
