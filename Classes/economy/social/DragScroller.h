#pragma once

#include "core/Callback.h"
#include "scene/Node.h"

/// Moves a list up and down under the finger, a little past its ends, and lets it glide to rest between 0 and `limit`.
/// Its owner takes the touches and hands them on.
class DragScroller {
public:
    /// A release carries the list on by `flingFactor` times the finger's last move.
    explicit DragScroller(float flingFactor) : flingFactor_(flingFactor) {}

    /// Only moves inside this window rectangle drag.
    engine::Rect area;
    float limit = 0;

    /// False when the list has not moved. It may be null.
    bool drag(engine::Node* list, const engine::Touch& touch);
    void release(engine::Node* list, engine::Callback<void(engine::Node*)> onRest = {});

private:
    float flingFactor_;
    float fling_ = 0;
    bool dragging_ = false;
};
