#pragma once
// RunTime<T>: a member that a clone does not carry over. The copy of a component that Instantiate
// makes (of a template or of a live object) is the class's default copy: every member set in the
// editor or by the template's builder is copied without a line of its own, and the members that only
// mean something while the object runs (state, handles to objects made at run time, caches, routines,
// subscriptions) are wrapped in RunTime, so the clone starts them afresh.
//
//   engine::RunTime<bool> running;                           // starts at false (T's value-initialisation)
//   engine::RunTime<double, -999> lastHitTime;               // starts at -999: T(-999)
//   engine::RunTime<engine::OwnerToken, &NewLocker> locker;  // starts at NewLocker()
//
// The start value is part of the type (a whole-number constant that T is made from, or a function that
// makes it: floating constants are not template arguments for every compiler the project builds with),
// so a fresh member and a cloned one start alike; RunTime takes no initialiser of its own. Name a
// function rather than a lambda: a lambda in a header is another type in every file that includes it.
//
// Only a copy made while a clone is being made starts afresh. Any other copy (a value read into
// `auto`, a pair or a container, a snapshot of the whole object) copies the value, so code that
// merely passes the value around reads what is there (a T that cannot be assigned, such as a
// connection, is never copied: every copy starts afresh). A move takes the value.
//
// A class type is wrapped by deriving from it (its members and operators are used as they are, at no
// cost); any other type (numbers, enums, raw pointers) is held and read through conversions, with the
// compound assignments and ++/-- of its own. Where a template deduces its type from the argument
// (std::clamp, std::max) or a braced list is assigned, name the value: `member.value()`, `member = T{}`.

#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/scene/Handle.h"

namespace engine {

namespace detail {

// The start value when none is named: T().
struct RunTimeValueInit {};

template <class T, auto Init>
T RunTimeStart() {
    if constexpr (std::is_invocable_v<decltype(Init)>)
        return Init();
    else
        return T(Init);
}

// A clone is being made: copies of RunTime members start afresh.
inline bool RunTimeCloning() {
    return CloneRemap::Current() != nullptr;
}

template <auto Init>
inline constexpr bool kRunTimeValueInit =
    std::is_same_v<std::remove_cvref_t<decltype(Init)>, RunTimeValueInit>;

}  // namespace detail

template <class T, auto Init = detail::RunTimeValueInit{}>
class RunTime;

template <class T, auto Init>
requires std::is_class_v<T>
class RunTime<T, Init> : public T {
    static_assert(!std::is_final_v<T>, "RunTime wraps a class by deriving from it: T may not be final");

public:
    RunTime() requires detail::kRunTimeValueInit<Init> : T() {}
    RunTime() requires(!detail::kRunTimeValueInit<Init>) : T(detail::RunTimeStart<T, Init>()) {}
    RunTime(const RunTime& other) : RunTime() {
        if constexpr (std::is_copy_assignable_v<T>)
            if (!detail::RunTimeCloning()) value() = other.value();
    }
    RunTime(RunTime&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
        : T(std::move(other.value())) {}
    ~RunTime() = default;

    RunTime& operator=(const RunTime& other) {
        value() = other.value();
        return *this;
    }
    RunTime& operator=(const T& v) {
        value() = v;
        return *this;
    }
    RunTime& operator=(T&& v) {
        value() = std::move(v);
        return *this;
    }
    template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, RunTime> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
             std::is_assignable_v<T&, U&&>) RunTime&
    operator=(U&& v) {
        value() = std::forward<U>(v);
        return *this;
    }

    T& value() { return *this; }
    const T& value() const { return *this; }
};

template <class T, auto Init>
requires(!std::is_class_v<T>) class RunTime<T, Init> {
public:
    RunTime() : value_(Start()) {}
    RunTime(const RunTime& other) : value_(detail::RunTimeCloning() ? Start() : other.value_) {}
    RunTime(RunTime&& other) noexcept : value_(other.value_) {}
    ~RunTime() = default;

    RunTime& operator=(const RunTime& other) {
        value_ = other.value_;
        return *this;
    }
    RunTime& operator=(T v) {
        value_ = v;
        return *this;
    }

    operator T&() { return value_; }              // NOLINT: read as the value itself
    operator const T&() const { return value_; }  // NOLINT
    T& value() { return value_; }
    const T& value() const { return value_; }
    T operator->() const requires std::is_pointer_v<T> { return value_; }

    // The built-in compound assignments do not look through a conversion on their left side.
    template <class U>
    RunTime& operator+=(const U& v) requires requires(T& t) {
        t += v;
    }
    {
        value_ += v;
        return *this;
    }
    template <class U>
    RunTime& operator-=(const U& v) requires requires(T& t) {
        t -= v;
    }
    {
        value_ -= v;
        return *this;
    }
    template <class U>
    RunTime& operator*=(const U& v) requires requires(T& t) {
        t *= v;
    }
    {
        value_ *= v;
        return *this;
    }
    template <class U>
    RunTime& operator/=(const U& v) requires requires(T& t) {
        t /= v;
    }
    {
        value_ /= v;
        return *this;
    }
    template <class U>
    RunTime& operator|=(const U& v) requires requires(T& t) {
        t |= v;
    }
    {
        value_ |= v;
        return *this;
    }
    template <class U>
    RunTime& operator&=(const U& v) requires requires(T& t) {
        t &= v;
    }
    {
        value_ &= v;
        return *this;
    }
    RunTime& operator++() requires requires(T& t) { ++t; }
    {
        ++value_;
        return *this;
    }
    T operator++(int) requires requires(T& t) { t++; }
    { return value_++; }
    RunTime& operator--() requires requires(T& t) { --t; }
    {
        --value_;
        return *this;
    }
    T operator--(int) requires requires(T& t) { t--; }
    { return value_--; }

private:
    static T Start() {
        if constexpr (detail::kRunTimeValueInit<Init>)
            return T();
        else
            return detail::RunTimeStart<T, Init>();
    }

    T value_;
};

}  // namespace engine
