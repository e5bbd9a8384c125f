/*
 * Keeps one process-wide list of named callbacks and calls the matching ones on each post. The
 * list owns the observations through shared pointers, so that a post can watch them weakly while
 * handlers change the list.
 */
#include "core/Notifications.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::Notifications {
namespace {

struct Observation {
    std::string name;
    Callback<void(Object*)> callback;
};
using Observations = std::vector<std::shared_ptr<Observation>>;

Observations& observations() { return immortal<Observations>(); }

}  // namespace

void observe(std::string_view name, Callback<void(Object*)> callback) {
    // Entries whose callback has become empty are swept out here; until then they stay in the
    // list.
    std::erase_if(observations(), [](const auto& o) { return !o->callback; });
    for (const auto& o : observations()) {
        // The first callback stays even if the new one differs. Callbacks without a target are not
        // compared, so they can be added repeatedly.
        if (o->name == name && callback.target() && o->callback.target() == callback.target()) return;
    }
    observations().push_back(std::make_shared<Observation>(std::string(name), std::move(callback)));
}

void remove(const Object* observer, std::string_view name) {
    std::erase_if(observations(), [&](const auto& o) { return o->callback.target() == observer && o->name == name; });
}

void removeObserver(const Object* observer) {
    std::erase_if(observations(), [&](const auto& o) { return o->callback.target() == observer; });
}

void removeAll() { observations().clear(); }

void post(std::string_view name, Object* payload) {
    // Handlers may change the list, so the post walks its own copy. An observer added meanwhile
    // waits for the next post, and a removed one fails to lock.
    std::vector<std::weak_ptr<Observation>> due;
    for (const auto& o : observations()) {
        if (o->name == name) due.push_back(o);
    }
    for (const auto& entry : due) {
        // The locked pointer keeps the observation alive while its callback runs, even if that
        // callback removes it.
        if (const auto observation = entry.lock()) observation->callback(payload);
    }
}

}  // namespace engine::Notifications
