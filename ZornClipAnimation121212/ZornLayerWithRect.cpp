/*
 * Looks up the parent's current clip frame at each draw and outlines its two rectangles, so
 * nothing is cached here; under any other kind of parent, or before a frame is shown, it draws
 * nothing.
 */
#include "ZornLayerWithRect.h"

#include "ZornClipFrame.h"
#include "ZornClipSprite.h"
#include "render/Renderer.h"

using namespace engine;

namespace zorn {
namespace {

void outline(Renderer& renderer, const Rect& rect, Color color) {
    const Vec2 corners[] = {{rect.x, rect.y}, {rect.x, rect.maxY()}, {rect.maxX(), rect.maxY()}, {rect.maxX(), rect.y}};
    renderer.drawOutline(corners, 1, color);
}

}  // namespace

void ZornLayerWithRect::draw(Renderer& renderer) {
    const auto* sprite = dynamic_cast<ZornClipSprite*>(parent());
    const ZornClipFrame* frame = sprite ? sprite->displayedFrame() : nullptr;
    if (!frame) return;
    outline(renderer, frame->attackRect, kRed);
    outline(renderer, frame->collisionRect, kGreen);
}

}  // namespace zorn
