// The actions that change one thing about their node.

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

template <class T>
T mix(T from, T to, float progress) {
    // At the end the goal itself is returned, since the sum can miss it by a rounding error.
    return progress == 1 ? to : from + (to - from) * progress;
}

/// An action made of two functions: one reads the starting value from the node, the other applies a progress.
template <class Read, class Apply>
class Tween : public Action {
public:
    // The reverse is a function and not a finished action, because each reverse has a reverse of
    // its own and building them up front would never end.
    Tween(float duration, Read read, Apply apply, std::function<Action*()> reverse)
        : Action(duration), read_(read), apply_(apply), reverse_(std::move(reverse)) {}

    // The starting value goes in by reference, so apply may keep state in it between updates, as
    // moveBy does.
    void update(float progress) override { apply_(*target(), from_, progress); }
    Action* reversed() const override { return reverse_ ? reverse_() : nullptr; }

private:
    // Read anew at each start, so a repeated action goes on from where the node is by then: a
    // moveBy of 10 run three times moves it by 30.
    void onStart() override { from_ = std::invoke(read_, *target()); }

    Read read_;
    Apply apply_;
    std::function<Action*()> reverse_;
    std::invoke_result_t<Read, Node&> from_{};
};

template <class Read, class Apply>
Action* tween(float duration, Read read, Apply apply, std::function<Action*()> reverse = {}) {
    return make<Tween<Read, Apply>>(duration, read, apply, std::move(reverse));
}

/// A tween that needs no starting value.
template <class Apply>
Action* drive(float duration, Apply apply, std::function<Action*()> reverse = {}) {
    // The int stands in for the starting value, so that these actions can share Tween.
    return tween(
        duration, [](Node&) { return 0; }, [apply](Node& node, int, float progress) { apply(node, progress); },
        std::move(reverse));
}

Vec2 scaleOf(Node& node) { return {node.scaleX(), node.scaleY()}; }

/// Scaling by a factor and back must come home to exactly 1, pulse after pulse.
float snapToOne(float scale) { return std::abs(scale - 1) < 1e-5f ? 1 : scale; }

// Works between fixed ends and ignores the node's own opacity: a node at 100 jumps to 255 when a
// fadeOut begins. Fractions are cut off, so halfway is 127.
Action* fade(float duration, float from, float to) {
    return drive(
        duration, [=](Node& node, float progress) { node.setOpacity(static_cast<int>(mix(from, to, progress))); },
        [=] { return fade(duration, to, from); });
}

Action* setVisible(bool visible) {
    return drive(
        0, [=](Node& node, float) { node.setVisible(visible); }, [=] { return setVisible(!visible); });
}

}  // namespace

void MoveTo::onStart() { from_ = target()->position(); }

void MoveTo::update(float progress) { target()->setPosition(mix(from_, goal_, progress)); }

namespace act {

// Its reverse is just as long, so a reversed sequence keeps its pauses.
Action* delay(float duration) {
    return drive(
        duration, [](Node&, float) {}, [=] { return delay(duration); });
}

// With no duration, advance calls update once with 1 and reports the end in the same step. The
// reverse is the same call, so a reversed sequence still makes it.
Action* call(Callback<void(Node*)> callback) {
    return drive(
        0, [=](Node& node, float) { callback(&node); }, [=] { return call(callback); });
}

Action* show() { return setVisible(true); }

Action* hide() { return setVisible(false); }

Action* removeSelf() {
    return call([](Node* node) { node->removeFromParent(); });
}

Action* moveTo(float duration, Vec2 goal) { return make<MoveTo>(duration, goal); }

Action* moveBy(float duration, Vec2 offset) {
    struct Track {
        Vec2 origin, lastSet;
    };
    return tween(
        duration,
        [](Node& node) {
            return Track{node.position(), node.position()};
        },
        [=](Node& node, Track& track, float progress) {
            // Say the offset is 100 and something pushes the node by 5 between progress 0.5 and
            // 0.6: it stands at 55 instead of 50, the origin moves from 0 to 5, and the node goes
            // to 65.
            track.origin += node.position() - track.lastSet;  // what others have moved it meanwhile
            node.setPosition(track.origin + offset * progress);
            // Read back from the node, so that only later changes count as movement by others.
            track.lastSet = node.position();
        },
        [=] { return moveBy(duration, -offset); });
}

Action* bezierTo(float duration, Vec2 control1, Vec2 control2, Vec2 goal) {
    return tween(duration, &Node::position, [=](Node& node, Vec2 from, float t) {
        const float s = 1 - t;
        // The four weights add up to 1; at half time they are 1/8, 3/8, 3/8 and 1/8. At t = 1 only
        // the goal's is left, so the curve ends exactly there.
        node.setPosition(from * (s * s * s) + control1 * (3 * s * s * t) + control2 * (3 * s * t * t) +
                         goal * (t * t * t));
    });
}

Action* scaleTo(float duration, float scale) { return scaleTo(duration, scale, scale); }

Action* scaleTo(float duration, float scaleX, float scaleY) {
    return tween(duration, scaleOf, [=](Node& node, Vec2 from, float progress) {
        node.setScale(mix(from.x, scaleX, progress), mix(from.y, scaleY, progress));
    });
}

Action* scaleBy(float duration, float factor) { return scaleBy(duration, factor, factor); }

// The factor applies to the scale at the start: 2 scaled by 1.5 ends at 3, and the reverse brings
// it back to 2.
Action* scaleBy(float duration, float factorX, float factorY) {
    return tween(
        duration, scaleOf,
        [=](Node& node, Vec2 from, float progress) {
            node.setScale(mix(from.x, snapToOne(from.x * factorX), progress),
                          mix(from.y, snapToOne(from.y * factorY), progress));
        },
        [=] { return scaleBy(duration, 1 / factorX, 1 / factorY); });
}

Action* rotateTo(float duration, float angle) {
    return tween(duration, &Node::rotation, [=](Node& node, float rotation, float progress) {
        // Only one turn is taken off, so an angle of 700 still spins the node nearly once round.
        const float from = std::fmod(rotation, 360.f);
        // From 350 to 10 the way is -340, which becomes 20. The node therefore ends at 370, not at
        // 10.
        float way = angle - from;
        if (way > 180) way -= 360;
        if (way < -180) way += 360;
        node.setRotation(from + way * progress);
    });
}

Action* rotateBy(float duration, float angle) {
    return tween(
        duration, &Node::rotation,
        [=](Node& node, float from, float progress) { node.setRotation(from + angle * progress); },
        [=] { return rotateBy(duration, -angle); });
}

Action* fadeIn(float duration) { return fade(duration, 0, 255); }

Action* fadeOut(float duration) { return fade(duration, 255, 0); }

Action* fadeTo(float duration, int opacity) {
    return tween(duration, &Node::opacity, [=](Node& node, int from, float progress) {
        node.setOpacity(static_cast<int>(mix<float>(from, opacity, progress)));
    });
}

// On a node that is no ProgressBar this changes nothing but still takes its time, so the next step
// of a sequence waits as usual.
Action* progressTo(float duration, float percentage) {
    const auto read = [](Node& node) {
        const auto* bar = dynamic_cast<ProgressBar*>(&node);
        return bar ? bar->percentage() : 0;
    };
    return tween(duration, read, [=](Node& node, float from, float progress) {
        if (auto* bar = dynamic_cast<ProgressBar*>(&node)) bar->setPercentage(mix(from, percentage, progress));
    });
}

Action* animate(const std::vector<SpriteFrame*>& frames, float frameDuration) {
    // The caller passes plain pointers, so the action holds its own references for as long as it
    // may run.
    const std::vector<Ref<SpriteFrame>> kept(frames.begin(), frames.end());
    const int count = static_cast<int>(kept.size());
    return drive(count * frameDuration, [=](Node& node, float progress) {
        auto* sprite = dynamic_cast<Sprite*>(&node);
        // Of four frames, progress 0.5 shows index 2. At 1 the product is 4, one past the end, and
        // the clamp holds it at 3; it also catches an ease that leaves the range.
        if (sprite && count > 0) sprite->setFrame(kept[std::clamp(static_cast<int>(progress * count), 0, count - 1)]);
    });
}

// The starting angle is given and not read, so the node jumps to it at the first update, whatever
// its turn was.
Action* turn(float duration, float fromAngle, float byAngle) {
    return drive(duration, [=](Node& node, float progress) { node.setTurn(fromAngle + byAngle * progress); });
}

}  // namespace act
}  // namespace engine
