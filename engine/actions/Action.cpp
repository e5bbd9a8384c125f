/*
 * Runs actions from one process-wide list. Each entry pairs a weak reference with the generation
 * its action had when added, and a start or stop raises that number, so old entries go stale by
 * themselves. A step passes over stale entries and erases them only at its end, since callbacks
 * may start or stop actions meanwhile.
 */
#include "actions/Action.h"

#include <algorithm>
#include <vector>

#include "scene/Node.h"

namespace engine {
namespace {

struct Run {
    Weak<Action> action;
    unsigned generation;
};

std::vector<Run>& runs() { return immortal<std::vector<Run>>(); }

}  // namespace

void Action::start(Node* target) {
    target_ = target;
    elapsed_ = 0;
    firstFrame_ = true;
    ++generation_;
    onStart();
}

void Action::stop() {
    target_ = nullptr;
    ++generation_;
}

float Action::advance(float seconds) {
    // Six frames of 1/60 s must reach 0.1 s whichever way they round.
    const auto isOver = [this] { return duration_ <= 0 || (elapsed_ > 0 && elapsed_ + 1e-5f >= duration_); };
    countTime(seconds);
    update(isOver() ? 1 : elapsed_ / duration_);
    // With a duration of 0.1 and 0.12 elapsed, 0.02 is left over for the next action.
    return isOver() ? std::clamp(elapsed_ - duration_, 0.f, seconds) : -1;
}

float Action::countTime(float seconds) {
    if (std::exchange(firstFrame_, false)) seconds = 0;
    elapsed_ += seconds;
    return seconds;
}

void Action::startPart(Action& part) const {
    part.start(target_);
    part.countFirstFrame();
}

void ActionRunner::add(Action* action, Node* node) {
    action->start(node);
    runs().push_back({action, action->generation_});
}

void ActionRunner::stepAll(float seconds) {
    const auto isOver = [](const Run& run) { return !run.action || run.action->generation_ != run.generation; };
    auto& all = runs();
    // The count is taken first, so an action added during this step waits for the next one.
    for (size_t i = 0, count = all.size(); i < count; ++i) {
        if (isOver(all[i])) continue;
        Action* action = all[i].action;
        Node* node = action->target_;
        if (node->isRunning() && action->advance(seconds) >= 0 && !isOver(all[i])) node->stopAction(action);
    }
    std::erase_if(all, isOver);
}

void ActionRunner::stopAll() {
    for (const Run& run : runs()) {
        if (run.action && run.action->target_) run.action->target_->stopAction(run.action);
    }
}

}  // namespace engine
