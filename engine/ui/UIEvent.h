#pragma once
// UIEvent: the event of a widget (a click, a changed value). It holds two kinds of listeners:
//   editor-set listeners, part of the widget's data: they are copied when the widget is cloned, and a
//     target inside the cloned tree is the copy's (the target is held by a handle);
//   listeners added by code, which a clone does not copy.
// Invoke calls the editor-set listeners first, then those added by code, each in the order added.
// RemoveAllListeners removes only those added by code. A listener whose target has died is skipped.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/signal/Event.h"

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Fn = std::function<void(Args...)>;

    // ---- listeners added by code ----
    // A callable that belongs to `owner`: dropped once the owner dies.
    ListenerId AddListener(const Trackable& owner, Fn fn) { return runtime_.Add(owner, std::move(fn)); }
    template <class T>
    void AddListener(T* obj, void (T::*method)(Args...)) {
        runtime_.Add(obj, method);
    }
    void RemoveListener(ListenerId id) { runtime_.Remove(id); }
    template <class T>
    void RemoveListener(T* obj, void (T::*method)(Args...)) {
        runtime_.Remove(obj, method);
    }
    void RemoveAllListeners() { runtime_.Clear(); }
    std::size_t ListenerCount() { return runtime_.ListenerCount(); }

    // ---- editor-set listeners ----
    template <class T>
    void AddPersistentListener(T& target, void (T::*method)(Args...)) {
        AddPersistentListener(target,
                              [method](T& t, Args... args) { (t.*method)(std::forward<Args>(args)...); });
    }
    // `call` gets the target (the clone's own, in a cloned tree) and the event's arguments.
    template <class T, class F>
    requires std::is_invocable_v<F&, T&, Args...>
    void AddPersistentListener(T& target, F call) {
        Handle<T> handle(&target);
        persistent_.push_back([handle, call](Args... args) mutable {
            if (T* t = handle.Get()) call(*t, std::forward<Args>(args)...);
        });
    }
    std::size_t PersistentListenerCount() const { return persistent_.size(); }

    void Invoke(Args... args) {
        // Snapshot: a listener may add listeners or destroy the widget.
        auto persistent = persistent_;
        for (auto& call : persistent) call(args...);
        runtime_.Raise(args...);
    }

private:
    std::vector<Fn> persistent_;
    Event<Args...> runtime_;
};

}  // namespace engine::ui
