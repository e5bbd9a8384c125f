#include "input/TouchDispatcher.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "scene/Node.h"

namespace engine::TouchDispatcher {
namespace {

/// A finger that has rested this long before it lifts flings nothing.
constexpr int64_t kRestMilliseconds = 120;

struct Listener {
    Weak<Node> node;  // null once removed
    bool targeted = false;
    int priority = 0;
    Swallow swallow = Swallow::No;
    std::vector<int> claimed;  // touch ids

    bool holds(int id) const { return node && std::ranges::count(claimed, id) > 0; }
};
using Listeners = std::vector<std::shared_ptr<Listener>>;

struct Contact {
    Touch touch;
    int64_t movedAt = 0;
};

struct State {
    Listeners listeners;  // in the order they are asked
    std::map<int, Contact> contacts;
};

State& state() { return immortal<State>(); }

void begin(std::span<const Finger> fingers) {
    std::vector<Touch> unswallowed;
    for (const Finger& finger : fingers) {
        // Asked anew for each finger: what the first finger opened (a wait layer, a dialog) stands before the next
        // one, as it would had the fingers come down one after the other.
        const Listeners listeners = state().listeners;
        const Touch touch{finger.id, finger.location, finger.location, finger.location};
        state().contacts[finger.id] = {touch};
        const Vec2 aim = finger.aim.value_or(finger.location);
        const bool swallowed = std::ranges::any_of(listeners, [&](const auto& listener) {
            if (!listener->targeted || !listener->node || !listener->node->touchBegan({touch.id, aim, aim, aim}))
                return false;
            if (finger.aim && listener->node) {
                listener->node->touchCancelled({touch.id, aim, aim, aim});  // a wheel neither presses nor drags
            } else {
                listener->claimed.push_back(touch.id);
            }
            return listener->swallow == Swallow::Yes;
        });
        if (!swallowed) unswallowed.push_back(touch);
    }

    for (const auto& listener : Listeners(state().listeners)) {
        if (listener->targeted || !listener->node || unswallowed.empty()) continue;
        for (const Touch& touch : unswallowed) listener->claimed.push_back(touch.id);
        listener->node->touchesBegan(unswallowed);
    }
}

/// Brings the fingers that are down up to date, and gives their touches.
std::vector<Touch> track(Phase phase, std::span<const Finger> fingers) {
    std::vector<Touch> touches;
    for (const Finger& finger : fingers) {
        const auto found = state().contacts.find(finger.id);
        if (found == state().contacts.end()) continue;
        auto& [touch, movedAt] = found->second;

        if (phase == Phase::Moved || finger.location != touch.location) {
            touch.previous = std::exchange(touch.location, finger.location);
            movedAt = Clock::milliseconds();
        } else if (Clock::milliseconds() - movedAt > kRestMilliseconds) {
            touch.previous = touch.location;
        }
        touches.push_back(touch);
        if (phase != Phase::Moved) state().contacts.erase(found);
    }
    return touches;
}

void tellTargeted(Listener& listener, Phase phase, const Touch& touch) {
    if (!listener.holds(touch.id)) return;
    if (phase == Phase::Moved) return listener.node->touchMoved(touch);
    std::erase(listener.claimed, touch.id);
    phase == Phase::Ended ? listener.node->touchEnded(touch) : listener.node->touchCancelled(touch);
}

void tellAsSet(Listener& listener, Phase phase, std::vector<Touch> touches) {
    std::erase_if(touches, [&](const Touch& touch) { return !listener.holds(touch.id); });
    if (touches.empty()) return;

    if (phase != Phase::Moved) {
        for (const Touch& touch : touches) std::erase(listener.claimed, touch.id);
        return phase == Phase::Ended ? listener.node->touchesEnded(touches) : listener.node->touchesCancelled(touches);
    }
    // A pinch stays a pinch while one of its fingers rests.
    for (const auto& [id, contact] : state().contacts) {
        if (!listener.holds(id) || std::ranges::count(touches, id, &Touch::id) > 0) continue;
        touches.push_back({id, contact.touch.location, contact.touch.location, contact.touch.start});
    }
    std::ranges::sort(touches, {}, &Touch::id);
    listener.node->touchesMoved(touches);
}

void add(Listener listener) {
    auto& listeners = state().listeners;
    const auto place = std::ranges::find_if(listeners, [&](const auto& other) {
        return listener.targeted == other->targeted ? other->priority >= listener.priority : listener.targeted;
    });
    listeners.insert(place, std::make_shared<Listener>(std::move(listener)));
}

}  // namespace

void dispatch(Phase phase, std::span<const Finger> fingers) {
    if (phase == Phase::Began) {
        // A host that lost the end of a touch must not leave its listener waiting for good.
        dispatch(Phase::Cancelled, fingers);
        return begin(fingers);
    }
    const Listeners listeners = state().listeners;
    const std::vector<Touch> touches = track(phase, fingers);
    for (const auto& listener : listeners) {
        if (!listener->targeted) {
            tellAsSet(*listener, phase, touches);
            continue;
        }
        for (const Touch& touch : touches) tellTargeted(*listener, phase, touch);
    }
}

void addTargeted(Node* node, int priority, Swallow swallow) { add({node, true, priority, swallow, {}}); }

void addForSets(Node* node) { add({node, false, 0, Swallow::No, {}}); }

bool remove(Node* node) {
    bool midTouch = false;
    std::erase_if(state().listeners, [&](const auto& listener) {
        if (listener->node == node) {
            midTouch = !listener->claimed.empty();
            listener->node = nullptr;
        }
        return !listener->node;
    });
    return midTouch;
}

}  // namespace engine::TouchDispatcher
