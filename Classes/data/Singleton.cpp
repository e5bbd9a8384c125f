/*
 * Keeps the singletons' destroy functions in order of enrolment and calls them from the back.
 */
#include "data/Singleton.h"

#include <vector>

namespace {

std::vector<void (*)()> destroyers;

}  // namespace

void singletons::enrol(void (*destroy)()) { destroyers.push_back(destroy); }

void destroySingletons() {
    while (!destroyers.empty()) {
        const auto destroy = destroyers.back();
        // The entry is popped before the call, because a destructor may build and enrol another
        // singleton; the loop then destroys that one too.
        destroyers.pop_back();
        destroy();
        engine::Object::collectUnowned();
    }
}
