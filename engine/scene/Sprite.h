#pragma once

#include <string>

#include "scene/Node.h"
#include "scene/SpriteFrame.h"

namespace engine {

/// A picture, anchored at its centre. A missing picture gives an empty sprite, never null.
class Sprite : public Node {
public:
    /// By frame name or file path; see SpriteFrame::named.
    static Sprite* create(const std::string& picture) { return make<Sprite>(SpriteFrame::named(picture)); }

    explicit Sprite(SpriteFrame* frame = nullptr);

    SpriteFrame* frame() const { return frame_; }
    /// The sprite takes the new picture's size.
    void setFrame(SpriteFrame* frame);
    void setPicture(const std::string& picture) { setFrame(SpriteFrame::named(picture)); }

    /// Mirrors the picture within its rectangle; children stay as they are.
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlippedX() const { return flipX_; }
    void setAdditive(bool additive) { additive_ = additive; }

    void draw(Renderer& renderer) override;

protected:
    /// Draws the `part` of the picture, in points from its lower left corner, into `where`.
    void drawPart(Renderer& renderer, const Rect& part, const Rect& where) const;

private:
    Ref<SpriteFrame> frame_;
    bool flipX_ = false, flipY_ = false, additive_ = false;
};

/// A picture stretched to the node's size, with its corners kept: the outer thirds stay, the middle third stretches.
class NineSlice : public Sprite {
public:
    static NineSlice* create(const std::string& picture, Size size);
    using Sprite::Sprite;

    void draw(Renderer& renderer) override;
};

/// A picture uncovered from the left, anchored at its centre.
class ProgressBar : public Sprite {
public:
    static ProgressBar* create(const std::string& picture) { return make<ProgressBar>(SpriteFrame::named(picture)); }
    using Sprite::Sprite;

    float percentage() const { return percentage_; }
    /// Clamped to 0 to 100.
    void setPercentage(float percentage);

    void draw(Renderer& renderer) override;

private:
    float percentage_ = 0;
};

}  // namespace engine
