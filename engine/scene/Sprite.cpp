/*
 * Draws sprite frames as textured quads: whole and perhaps mirrored, as nine stretched cells, or
 * up to a percentage. The last two pass rectangles in the frame's points to drawPart, which trims
 * them to the content and finds the matching pixels.
 */
#include "scene/Sprite.h"

#include <algorithm>
#include <array>

#include "render/Renderer.h"

namespace engine {
namespace {

/// Where `part`, a piece of `from`, comes to lie when `from` is stretched onto `to`.
Rect stretch(const Rect& part, const Rect& from, const Rect& to) {
    // A part at 10, 10 wide, of a span of 40 stretched onto 80 from 100 lands at 120, 20 wide.
    const float scaleX = to.width / from.width, scaleY = to.height / from.height;
    return {to.x + (part.x - from.x) * scaleX, to.y + (part.y - from.y) * scaleY, part.width * scaleX,
            part.height * scaleY};
}

/// The four edges of three slices; the outer two shrink only when there is no room for them.
std::array<float, 4> sliceEdges(float length, float cap) {
    // A cap of 30 gives 0, 30, 70, 100 on a length of 100, but 0, 20, 20, 40 on 40, where the
    // middle slice is empty.
    cap = std::min(cap, length / 2);
    return {0, cap, length - cap, length};
}

}  // namespace

Sprite::Sprite(SpriteFrame* frame) {
    setAnchor({0.5f, 0.5f});
    setFrame(frame);
}

void Sprite::setFrame(SpriteFrame* frame) {
    frame_ = frame;
    setSize(frame ? frame->size : Size());
}

void Sprite::draw(Renderer& renderer) {
    if (!frame_ || opacity() == 0) return;
    Rect where = frame_->content, pixels = frame_->pixels;
    // Mirrors within the whole frame, as the content may fill only part of it: 10 to 40 in a width
    // of 100 becomes 60 to 90. The negative pixel width reverses the picture itself.
    if (flipX_) {
        where.x = frame_->size.width - where.maxX();
        pixels = {pixels.maxX(), pixels.y, -pixels.width, pixels.height};
    }
    if (flipY_) {
        where.y = frame_->size.height - where.maxY();
        pixels = {pixels.x, pixels.maxY(), pixels.width, -pixels.height};
    }
    renderer.drawQuad(frame_->texture, where, pixels, drawColor(), additive_ ? kAdditiveBlend : kAlphaBlend);
}

// Needs a frame; both callers check for one first.
void Sprite::drawPart(Renderer& renderer, const Rect& part, const Rect& where) const {
    const Rect& content = frame_->content;
    const Rect shown = part.intersection(content);
    if (shown.width <= 0 || shown.height <= 0 || opacity() == 0) return;
    // Pixel rows count from the top while local y goes up, so the part is turned over within the
    // content. The top 10 of a content 30 high starts at 0.
    const Rect fromTop{shown.x, content.y + content.maxY() - shown.maxY(), shown.width, shown.height};
    renderer.drawQuad(frame_->texture, stretch(shown, part, where), stretch(fromTop, content, frame_->pixels),
                      drawColor());
}

NineSlice* NineSlice::create(const std::string& picture, Size size) {
    auto* slices = make<NineSlice>(SpriteFrame::named(picture));
    slices->setSize(size);
    return slices;
}

void NineSlice::draw(Renderer& renderer) {
    if (!frame()) return;
    // The corners keep their size and the rest stretches: a picture 30 wide on a width of 100 maps
    // the edges 0, 10, 20, 30 to 0, 10, 90, 100.
    const Size picture = frame()->size, cap = picture * (1.f / 3);
    const auto fromX = sliceEdges(picture.width, cap.width), fromY = sliceEdges(picture.height, cap.height);
    const auto toX = sliceEdges(width(), cap.width), toY = sliceEdges(height(), cap.height);
    const auto cell = [](const auto& xs, const auto& ys, int i, int j) {
        return Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
    };
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) drawPart(renderer, cell(fromX, fromY, i, j), cell(toX, toY, i, j));
    }
}

// Not-a-number fails the comparison and becomes 0 too.
void ProgressBar::setPercentage(float percentage) { percentage_ = percentage > 0 ? std::min(percentage, 100.f) : 0; }

void ProgressBar::draw(Renderer& renderer) {
    if (!frame()) return;
    const Rect uncovered{0, 0, frame()->size.width * percentage_ / 100, frame()->size.height};
    // Source and target are the same rectangle, so the picture is uncovered from the left and not
    // squeezed: 40 percent of 200 shows the first 80 points.
    drawPart(renderer, uncovered, uncovered);
}

}  // namespace engine
