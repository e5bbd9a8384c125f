// The actions that drive other actions. Any part may run a callback that stops or restarts the whole, so each looks at
// generation() before it goes on.

#include <algorithm>
#include <cmath>
#include <limits>

#include "actions/Actions.h"

namespace engine {
namespace {

using Parts = std::vector<Ref<Action>>;

Parts withoutNulls(const std::vector<Action*>& actions) {
    Parts parts;
    for (Action* action : actions) {
        if (action) parts.emplace_back(action);
    }
    return parts;
}

class Composite : public Action {
public:
    explicit Composite(Parts parts) : parts_(std::move(parts)) {}

    // Parts that have not started or have already ended have no target and are left alone.
    void stop() override {
        for (Action* part : parts_) {
            if (part->target()) part->stop();
        }
        Action::stop();
    }

protected:
    // The parts last first, each reversed. One without a reverse leaves a null, which the callers
    // drop: a moveBy followed by a moveTo reverses to the opposite moveBy alone.
    std::vector<Action*> reversedParts() const {
        std::vector<Action*> result;
        for (auto part = parts_.rbegin(); part != parts_.rend(); ++part) result.push_back((*part)->reversed());
        return result;
    }

    Parts parts_;
};

/// Its parts one after another, for a number of rounds. Time left over from one part goes to the next.
class Sequence : public Composite {
public:
    static constexpr int kForever = std::numeric_limits<int>::max();

    // An empty sequence gets zero rounds, so advance never indexes into parts_. The test reads
    // parts_ because parts has been moved from by then.
    Sequence(Parts parts, int rounds) : Composite(std::move(parts)), rounds_(parts_.empty() ? 0 : rounds) {
        float round = 0;
        for (const Action* part : parts_) round += part->duration();
        setDuration(round * static_cast<float>(rounds_));
    }

    // With parts of 0.1 s and 0.3 s, 0.08 s spent in the first and a frame of 0.05 s, the first
    // ends with 0.03 s over and the second starts with that.
    float advance(float seconds) override {
        seconds = countTime(seconds);
        const unsigned mine = generation();
        float atRoundStart = -1;
        while (round_ < rounds_) {
            Action& part = *parts_[index_];
            // A finished part was stopped and has no target, so the same action starts afresh when
            // it comes up again, later in the list or in the next round.
            if (!part.target()) startPart(part);
            seconds = part.advance(seconds);
            // After a restart by a callback, onStart has already reset index_ and round_, so they
            // must not be touched here.
            if (seconds < 0 || generation() != mine) return -1;
            part.stop();

            if (++index_ < parts_.size()) continue;
            index_ = 0;
            // An endless sequence leaves round_ at 0. Its frame ends early when two rounds in a
            // row finish with the same time left.
            if (rounds_ != kForever) {
                ++round_;
            } else if (std::exchange(atRoundStart, seconds) == seconds || duration() <= 0) {
                return -1;  // a round that takes no time would spin for ever
            }
        }
        return seconds;
    }

    // Under an ease. A sequence cannot run backwards, so it waits while the ease does.
    void update(float progress) override {
        countFirstFrame();
        // With a duration of 2 s and 1.2 s elapsed, progress 0.7 gives a step of 0.2 s, and 0.5
        // gives none. The extra 1e-3 carries the last part over its end despite rounding.
        advance(std::max(0.f, progress * duration() - elapsed()) + (progress == 1 ? 1e-3f : 0));
    }

    Action* reversed() const override { return make<Sequence>(withoutNulls(reversedParts()), rounds_); }

private:
    void onStart() override {
        index_ = 0;
        round_ = 0;
    }

    size_t index_ = 0;
    int round_ = 0, rounds_;
};

class Together : public Composite {
public:
    explicit Together(Parts parts) : Composite(std::move(parts)) {
        for (const Action* part : parts_) setDuration(std::max(duration(), part->duration()));
    }

    // Every part still running gets the same time, and the smallest result counts: 0.02 and 0.01
    // left over give 0.01, while one unfinished part makes it -1.
    float advance(float seconds) override {
        seconds = countTime(seconds);
        const unsigned mine = generation();
        float leftOver = seconds;
        for (Action* part : parts_) {
            if (!part->target()) continue;
            const float left = part->advance(seconds);
            if (generation() != mine) return -1;
            if (left >= 0) part->stop();
            leftOver = std::min(leftOver, left);
        }
        return leftOver;
    }

    // Under an ease.
    void update(float progress) override {
        const unsigned mine = generation();
        for (Action* part : parts_) {
            if (!part->target()) continue;
            const bool shorter = part->duration() < duration();
            const bool over = shorter && progress * duration() >= part->duration();
            // A part of no length is over from progress 0 on. Only while an ease dips below 0 does
            // it get here, and it waits, as the next line would divide by zero.
            if (shorter && !over && part->duration() <= 0) continue;
            // A part of 1 s within 2 s gets 0.5 at progress 0.25 and exactly 1 at 0.5; it is then
            // stopped, and later calls skip it.
            part->update(over ? 1 : shorter ? progress * duration() / part->duration() : progress);
            if (generation() != mine) return;
            if (over) part->stop();
        }
    }

    Action* reversed() const override { return act::together(reversedParts()); }

private:
    void onStart() override {
        for (Action* part : parts_) startPart(*part);
    }
};

// Drives its inner action through update alone, not advance; an inner Sequence turns the progress
// back into time.
class Ease : public Composite {
public:
    using Curve = std::function<float(float)>;

    Ease(Action* inner, Curve curve) : Composite({inner}), curve_(std::move(curve)) { setDuration(inner->duration()); }

    void update(float progress) override {
        // The ends bypass the curve, as exponentialOut gives only about 0.999 at 1 and a move
        // would stop short of its goal.
        parts_[0]->update(progress == 0 || progress == 1 ? progress : curve_(progress));
    }

    Action* reversed() const override {
        Action* inner = parts_[0]->reversed();
        // The curve is mirrored as well, so the way back passes the same points: t squared is 0.25
        // at half time, its mirror 0.75 from the other end.
        return inner ? make<Ease>(inner, [curve = curve_](float t) { return 1 - curve(1 - t); }) : nullptr;
    }

private:
    void onStart() override { startPart(*parts_[0]); }

    Curve curve_;
};

Action* ease(Action* action, Ease::Curve curve) { return action ? make<Ease>(action, std::move(curve)) : nullptr; }

}  // namespace

namespace act {

Action* sequence(const std::vector<Action*>& steps) { return make<Sequence>(withoutNulls(steps), 1); }

Action* together(const std::vector<Action*>& actions) { return make<Together>(withoutNulls(actions)); }

Action* repeat(Action* action, int times) { return make<Sequence>(withoutNulls({action}), std::max(times, 0)); }

Action* forever(Action* action) { return repeat(action, Sequence::kForever); }

Action* thereAndBack(Action* action) { return sequence({action, action->reversed()}); }

Action* easeIn(Action* action, float rate) {
    return ease(action, [rate](float t) { return std::pow(t, rate); });
}

Action* easeOut(Action* action, float rate) { return easeIn(action, 1 / rate); }

Action* sineIn(Action* action) {
    return ease(action, [](float t) { return 1 - std::cos(t * kPi / 2); });
}

Action* sineOut(Action* action) {
    return ease(action, [](float t) { return std::sin(t * kPi / 2); });
}

Action* exponentialIn(Action* action) {
    return ease(action, [](float t) { return std::exp2(10 * (t - 1)); });
}

Action* exponentialOut(Action* action) {
    return ease(action, [](float t) { return 1 - std::exp2(-10 * t); });
}

Action* backInOut(Action* action) {
    return ease(action, [](float t) {
        constexpr float kOvershoot = 2.6f;
        const auto backIn = [](float u) { return u * u * (u + kOvershoot * (u - 1)); };
        // Leaves the range at both ends: at t = 0.25, backIn(0.5) is -0.2 and the progress -0.1;
        // at 0.75 it is 1.1.
        return t < 0.5f ? backIn(2 * t) / 2 : 1 - backIn(2 - 2 * t) / 2;
    });
}

}  // namespace act
}  // namespace engine
