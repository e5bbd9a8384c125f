#pragma once

#include <functional>

#include "core/Object.h"

namespace engine {

template <class Signature>
class Callback;

/// A target and what to call on it. Calling does nothing when it is empty or the target has gone.
///
///     {this, &Panel::onReply}        a member function
///     {this, [=, this] { ... }}      a lambda that is called only while `this` lives
///     [] { ... }                     a function that needs no target
///
/// The function takes either all the arguments or none.
template <class... Args>
class Callback<void(Args...)> {
    template <class F>
    static constexpr bool kFits = std::is_invocable_v<F&, Args...> || std::is_invocable_v<F&>;

public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<F, Callback> && kFits<F>) Callback(F function) { bind(std::move(function)); }

    template <class T, class F>
    Callback(T* target, F function) : target_(target) {
        if (!target) return;
        if constexpr (!std::is_member_function_pointer_v<F>) {
            bind(std::move(function));
        } else if constexpr (std::is_invocable_v<F, T*, Args...>) {
            function_ = [target, function](Args... args) { (target->*function)(std::forward<Args>(args)...); };
        } else {
            function_ = [target, function](Args...) { (target->*function)(); };
        }
    }

    explicit operator bool() const { return function_ && !target_.expired(); }
    Object* target() const { return target_; }

    void operator()(Args... args) const {
        if (!*this) return;
        const auto running = function_;  // the function may replace this very callback
        running(std::forward<Args>(args)...);
    }

private:
    template <class F>
    void bind(F function) {
        if constexpr (std::is_invocable_v<F&, Args...>) {
            function_ = std::move(function);
        } else {
            function_ = [function = std::move(function)](Args...) mutable { function(); };
        }
    }

    Weak<Object> target_;
    std::function<void(Args...)> function_;
};

}  // namespace engine
