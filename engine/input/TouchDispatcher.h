#pragma once

#include <optional>
#include <span>

#include "input/Touch.h"

namespace engine {
class Node;
}

/// Hands touches to nodes. Targeted listeners are asked one touch at a time, lowest priority number first and, among
/// equals, the latest first; those that claim a touch get the rest of it. What nobody swallowed goes, as a set, to the
/// set listeners. Visibility and drawing order play no part. Nodes join through Node::setTouchEnabled.
namespace engine::TouchDispatcher {

enum class Phase { Began, Moved, Ended, Cancelled };

struct Finger {
    int id = 0;
    Vec2 location;  // design points from the lower left
    /// For the two fingers that stand for a wheel: the cursor, which alone decides who gets them.
    std::optional<Vec2> aim;
};

/// From the host. The moves of a pinch come in one call.
void dispatch(Phase phase, std::span<const Finger> fingers);

// A node listens in one way at a time. One that is added during a dispatch is first asked about the next touch.
void addTargeted(Node* node, int priority, Swallow swallow);
void addForSets(Node* node);
/// Gives whether the node was in the middle of a touch.
bool remove(Node* node);

}  // namespace engine::TouchDispatcher
