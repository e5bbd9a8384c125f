#pragma once

#include <string>

#include "ZornClipAnimate.h"
#include "scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zorn {

class ZornClipFrame;
class ZornLayerWithRect;

/// An action that plays an animation of a clip file, which is loaded if need be. Null, after an assertion box, when the
/// file has no such animation: `shell->runAction(act::sequence({zorn::clip(file, "die"), act::removeSelf()}))`.
ZornClipAnimate* clip(const std::string& file, const std::string& animation);

/// Shows one clip frame at a time, as one child sprite to a module, above its other children of z-order 0.
class ZornClipSprite : public engine::Node {
public:
    static ZornClipSprite* clipSprite() { return engine::make<ZornClipSprite>(); }

    /// These run `clip(file, animation)` once and for ever. They leave other actions running.
    /// On a node that shows nothing yet, a loop shows its first frame at once.
    engine::Action* playClip(const std::string& file, const std::string& animation);
    engine::Action* loopClip(const std::string& file, const std::string& animation);

    /// `name` is for the label that shows while the cache's name display is on.
    void setDisplayFrame(ZornClipFrame* frame, const std::string& name);
    /// Takes the module sprites off the node.
    void removeDisplayFrame() { removeModulesFrom(0); }
    ZornClipFrame* displayedFrame() const { return m_frame; }
    bool isFrameDisplayed(const ZornClipFrame* frame) const { return frame && frame == m_frame; }

    /// The shown frame's rectangles moved by the node's position, but not scaled or turned. Zero without a frame.
    engine::Rect getAttackRect() const;
    engine::Rect getCollisionRect() const;
    /// Whether a point in the parent's space lies in that rectangle; never, if the frame has none.
    bool isAttacking(engine::Vec2 point) const;
    bool isCollisioning(engine::Vec2 point) const;

    ZornLayerWithRect* getLayerWithRect();
    engine::Label* getAnimationNameLabel();

private:
    void showModules(const ZornClipFrame& frame);
    void removeModulesFrom(size_t first);
    void showDebugAids(const std::string& name);
    engine::Rect inParent(const engine::Rect& rect) const { return {rect.origin() + position(), rect.size()}; }

    engine::Ref<ZornClipFrame> m_frame;
    /// Only grows; those that the shown frame does not need are off the node.
    std::vector<engine::Ref<engine::Sprite>> m_moduleSprites;
    engine::Ref<ZornLayerWithRect> m_rectLayer;
    engine::Ref<engine::Label> m_nameLabel;
};

}  // namespace zorn
