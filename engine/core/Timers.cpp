/*
 * Schedules calls by key and steps them once a frame. Each timer sits in two lists, its owner's
 * set and one shared by all sets; stepAll walks the shared one. Cancelling takes a timer out of
 * its set and clears its owner, while the shared list keeps it alive until the sweep at the end of
 * a step.
 */
#include "core/Timers.h"

#include <algorithm>

namespace engine {

struct Timers::Timer : Object {
    Timers* owner = nullptr;  // null once cancelled
    Key key{};
    float interval = 0, credit = 0, sinceLastCall = 0;
    bool repeats = false;
    Callback<void(float)> callback;

    static std::vector<Ref<Timer>>& all() { return immortal<std::vector<Ref<Timer>>>(); }

    void step(float seconds) {
        // Six frames of 1/60 s must reach 0.1 s whichever way they round.
        constexpr float kSlack = 1e-4f;
        credit += seconds;
        sinceLastCall += seconds;
        // After a frame of 2.5 s an interval of 1 s is called once with 2.5; the credit left is
        // cut from 1.5 to 1, so the next frame calls again.
        if (credit + kSlack < interval) return;
        // The remainder counts towards the next call, so that a countdown does not lag behind the server's clock.
        credit = std::clamp(credit - interval, 0.f, interval);
        // Removed before the call, so the callback can schedule the same method again as a new
        // timer.
        if (!repeats) owner->remove(key);
        callback(std::exchange(sinceLastCall, 0));
    }
};

Timers::Timers(bool paused) : paused_(paused) {}

Timers::~Timers() { cancelAll(); }

void Timers::add(Key key, float interval, bool repeats, Callback<void(float)> callback) {
    Timer* timer = find(key);
    if (!timer) {
        timer = make<Timer>();
        timer->owner = this;
        timer->key = key;
        timers_.emplace_back(timer);
        Timer::all().emplace_back(timer);
    }
    // A timer that already exists keeps its credit, so a shorter interval can come due on the next
    // step. Negative intervals become 0.
    timer->interval = std::max(interval, 0.f);
    timer->repeats = repeats;
    timer->callback = std::move(callback);
}

void Timers::remove(Key key) {
    Timer* timer = find(key);
    if (!timer) return;
    // The shared list may be in the middle of a walk, so the timer is only marked there.
    timer->owner = nullptr;
    std::erase(timers_, timer);
}

Timers::Timer* Timers::find(Key key) const {
    const auto found = std::ranges::find_if(timers_, [&](const Timer* timer) { return timer->key == key; });
    return found == timers_.end() ? nullptr : found->get();
}

void Timers::cancelAll() {
    for (Timer* timer : timers_) timer->owner = nullptr;
    timers_.clear();
}

void Timers::stepAll(float seconds) {
    auto& all = Timer::all();
    // Callbacks may add timers and make the vector reallocate, hence the index. The count is taken
    // first, so new timers wait for the next step.
    for (size_t i = 0, count = all.size(); i < count; ++i) {
        Timer* timer = all[i];
        if (timer->owner && !timer->owner->paused_) timer->step(seconds);
    }
    std::erase_if(all, [](const Timer* timer) { return !timer->owner; });
}

}  // namespace engine
