#pragma once

#include "core/Object.h"

namespace engine {

class Node;

/// Something that happens to a node over a span of time. Subclasses take their starting values in onStart and move in
/// update. An action resets each time it starts, but runs on one node at a time. The stock ones are in Actions.h.
class Action : public Object {
public:
    explicit Action(float duration = 0) : duration_(duration) {}

    float duration() const { return duration_; }
    /// May be changed while running; 0 ends the action.
    void setDuration(float duration) { duration_ = duration; }
    float elapsed() const { return elapsed_; }
    /// Null before the start and after a stop.
    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    /// The same backwards, for relative actions and what is built from them; otherwise null.
    virtual Action* reversed() const { return nullptr; }

    // For nodes and for actions that drive others.
    void start(Node* target);
    virtual void stop();
    /// Lets time pass. Gives the seconds that were left over when the action has ended, else a negative number.
    virtual float advance(float seconds);
    /// `progress` runs from 0 to 1, and the last call always has exactly 1.
    virtual void update(float /*progress*/) {}

protected:
    virtual void onStart() {}
    /// An action's first frame counts no time, as it may have been started just before. Call this in onStart to count
    /// it.
    void countFirstFrame() { firstFrame_ = false; }

    /// Adds the frame's time to elapsed(), and gives how much that was.
    float countTime(float seconds);
    /// Changes with each start and stop, which shows that a callback has done either.
    unsigned generation() const { return generation_; }
    /// Starts a part of this action on the same node.
    void startPart(Action& part) const;

private:
    friend class ActionRunner;

    Node* target_ = nullptr;
    float duration_, elapsed_ = 0;
    int tag_ = -1;
    bool firstFrame_ = true;
    unsigned generation_ = 0;
};

/// Steps the running actions of all nodes, in the order they were started.
class ActionRunner {
public:
    static void add(Action* action, Node* node);
    static void stepAll(float seconds);
    /// Stops every action of the process. Safe inside an action.
    static void stopAll();
};

}  // namespace engine
