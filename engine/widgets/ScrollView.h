#pragma once

#include "scene/Layer.h"

namespace engine {

enum class Direction { Horizontal, Vertical };

/// A window onto a larger container, placed by its lower left corner. It listens at priority 0 without swallowing, and
/// the finger drags and flings the container, which springs back at its ends. With its touch off it only clips, and
/// never moves the container.
class ScrollView : public Layer {
public:
    explicit ScrollView(Size viewSize, Direction direction = Direction::Vertical);

    /// Add the content here, and give it the content's size.
    Node* container() const { return container_; }
    /// The container's position in the view.
    Vec2 offset() const { return container_->position(); }
    void setOffset(Vec2 offset);
    /// The offset at which the content's left or top end shows.
    Vec2 startOffset() const;
    /// The nearest offset at which the content does not leave the view.
    Vec2 clamped(Vec2 offset) const;

    const Rect* clip() const override;

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;

protected:
    void onTouchesLost() override { held_ = false; }
    Direction direction() const { return direction_; }
    virtual void onScroll() {}
    /// A touch that ended without having dragged, in the container's space.
    virtual void onTap(Vec2 /*point*/) {}

private:
    void coast(float seconds);

    Ref<Node> container_;
    Direction direction_;
    Vec2 velocity_;
    bool held_ = false, dragged_ = false;
    mutable Rect windowClip_;
};

}  // namespace engine
