#pragma once

#include <array>
#include <bit>
#include <vector>

#include "core/Callback.h"

namespace engine {

/// The scheduled calls of one object, which end with it. Every node has a set; another object may hold its own.
/// A call is known by its member function, which takes the seconds since its last call, or nothing.
class Timers {
public:
    explicit Timers(bool paused = false);
    Timers(const Timers&) = delete;
    ~Timers();

    /// First after one full interval, and at most once a frame; 0 is every frame. Asking again only sets the interval.
    template <class T, class Method>
    void every(float interval, T* target, Method method) {
        add(keyOf(method), interval, true, {target, method});
    }
    template <class T, class Method>
    void once(float delay, T* target, Method method) {
        add(keyOf(method), delay, false, {target, method});
    }
    template <class Method>
    void cancel(Method method) {
        remove(keyOf(method));
    }
    template <class Method>
    bool has(Method method) const {
        return find(keyOf(method)) != nullptr;
    }
    void cancelAll();
    void setPaused(bool paused) { paused_ = paused; }

    /// Moves every set that is not paused on by one frame.
    static void stepAll(float seconds);

private:
    struct Timer;
    using Key = std::array<char, sizeof(void (Object::*)())>;

    template <class Method>
    static Key keyOf(Method method) {
        return std::bit_cast<Key>(method);
    }
    void add(Key key, float interval, bool repeats, Callback<void(float)> callback);
    void remove(Key key);
    Timer* find(Key key) const;

    std::vector<Ref<Timer>> timers_;
    bool paused_;
};

}  // namespace engine
