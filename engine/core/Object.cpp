/*
 * Counts owners and defers deletion. When the last owner of a counted object lets go, disown puts
 * it on one shared list, and collectUnowned later deletes what is still unowned there.
 */
#include "core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Unowned {
    std::vector<Object*> objects;
};

}  // namespace

void detail::letGo(Lifeline* lifeline) {
    // The object itself holds one share, the initial 1, and each Weak another; whoever leaves last
    // frees the lifeline.
    if (--lifeline->holders == 0) delete lifeline;
}

Object::~Object() {
    if (!lifeline_) return;
    lifeline_->alive = false;
    detail::letGo(lifeline_);
}

void Object::collectUnowned() {
    // Destructors disown further objects, so the list grows while it is walked.
    auto& objects = immortal<Unowned>().objects;
    for (size_t i = 0; i < objects.size(); ++i) {
        Object* object = objects[i];
        // Owned again since it was listed. Clearing the flag lets a later disown list it anew.
        if (object->owners_ > 0) {
            object->queued_ = false;
            continue;
        }
        // Cleared before the delete, so weak handles read null even while derived destructors run.
        // queued_ stays true, so a Ref taken and dropped in there cannot list the object twice.
        if (object->lifeline_) object->lifeline_->alive = false;
        delete object;
    }
    objects.clear();
}

void Object::disown() {
    if (--owners_ == 0 && counted_) handToFrame();
}

void Object::handToFrame() {
    counted_ = true;
    if (!std::exchange(queued_, true)) immortal<Unowned>().objects.push_back(this);
}

detail::Lifeline* Object::shareLifeline() {
    if (!lifeline_) lifeline_ = new detail::Lifeline;
    ++lifeline_->holders;
    return lifeline_;
}

}  // namespace engine
