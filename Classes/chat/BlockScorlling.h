#pragma once

#include "scene/Sprite.h"

/// The thumb at the right edge of a chat list, which mirrors how far the list has been scrolled.
class BlockScorlling : public engine::Sprite {
public:
    /// Starts hidden, at the bottom of the list's view.
    bool init(const engine::Rect& view);

    float getUpperBoundary() const { return upperBoundary_; }
    float getLowerBoundary() const { return lowerBoundary_; }
    float getRoute() const { return upperBoundary_ - lowerBoundary_; }

    /// At once, by the share of its route from the top.
    void moveToShare(float share);
    void MoveUpperBoundary() { moveToShare(0); }
    void MoveLowerBoundary() { moveToShare(1); }

    /// Glides along with a fling of the content by `dy`.
    void Scorlling(float dy, float contentHeight);
    void BeyondTheBoundaryContral(bool towardUpper);

private:
    bool IsBeyondTheUpperBoundary() const { return position().y >= upperBoundary_; }
    bool IsBeyondTheLowerBoundary() const { return position().y <= lowerBoundary_; }
    void glideTo(float y);
    void BlockScorllingCallBack();

    float upperBoundary_ = 0, lowerBoundary_ = 0;
};
