/*
 * Turns rectangles, triangles, lines and polygons into quads in design points, drops those outside
 * the clip and gathers the rest into batches. The public methods apply the current transform, then
 * hand each quad to State::add, which tests it against the innermost clip, settles its blend, cuts
 * it to the picture's outline where that pays, and appends it to the draw list. Batches wait in
 * the list until State::flush passes them to the OpenGL device, at the end of a frame and at both
 * ends of a capture. beginFrame has to come first, since it sets the scale, the clip and the
 * device that the rest relies on.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <optional>

#include "render/DrawList.h"
#include "render/GlDevice.h"
#include "render/Outline.h"
#include "render/Texture.h"
#include "render/TextureStorage.h"

namespace engine {
namespace {

using Quad = std::array<Vertex, 4>;

// In pairs rather than over a list, which the compiler does not unroll: every quad of a frame comes through here,
// and so it is inlined where it is called.
[[gnu::always_inline]] inline Rect boundsOf(const Quad& quad) {
    const auto& [a, b, c, d] = quad;
    const float left = std::min(std::min(a.position.x, b.position.x), std::min(c.position.x, d.position.x));
    const float right = std::max(std::max(a.position.x, b.position.x), std::max(c.position.x, d.position.x));
    const float bottom = std::min(std::min(a.position.y, b.position.y), std::min(c.position.y, d.position.y));
    const float top = std::max(std::max(a.position.y, b.position.y), std::max(c.position.y, d.position.y));
    return {left, bottom, right - left, top - bottom};
}

// Needs at least four vertices, as the first four are read without a check.
Rect boundsOf(std::span<const Vertex> vertices) {
    Rect bounds = boundsOf(Quad{vertices[0], vertices[1], vertices[2], vertices[3]});
    for (const Vertex& corner : vertices.subspan(4)) {
        // The far edges are taken before x and y move, because maxX and maxY follow from them. For
        // a box from 0 to 10 and a corner at -5, `to.x` is 10 and the width becomes 15; moving x
        // first would give a far edge of 5.
        const Vec2 to(std::max(bounds.maxX(), corner.position.x), std::max(bounds.maxY(), corner.position.y));
        bounds.x = std::min(bounds.x, corner.position.x);
        bounds.y = std::min(bounds.y, corner.position.y);
        bounds.width = to.x - bounds.x;
        bounds.height = to.y - bounds.y;
    }
    return bounds;
}

// Boxes that merely touch do not overlap. The clip's own size is tested too, because an empty clip
// in the middle of a box passes the four comparisons.
[[gnu::always_inline]] inline bool overlaps(const Rect& box, const Rect& clip) {
    return box.x < clip.maxX() && clip.x < box.maxX() && box.y < clip.maxY() && clip.y < box.maxY() && clip.width > 0 &&
           clip.height > 0;
}

/// The most texels of a texture of `texels` that a pixel spans along either side, where the quad is affine.
float texelsPerPixel(const Quad& quad, Size texels, Vec2 pixelsPerPoint) {
    const Vertex &a = quad[0], &b = quad[1], &d = quad[3];
    const auto inPixels = [&](Vec2 points) { return Vec2(points.x * pixelsPerPoint.x, points.y * pixelsPerPoint.y); };
    const Vec2 across = inPixels(b.position - a.position), up = inPixels(d.position - a.position);
    // The quad's signed area in pixels, by which the steps along its sides are inverted into steps
    // along the screen's axes. A quad of 10 by 10 pixels that shows 40 by 40 texels has the
    // determinant 100, and `right` is (40 * 10 / 100, 0), so 4 texels a pixel. A quad with next to
    // no area cannot be inverted and returns 0.
    const float determinant = across.x * up.y - up.x * across.y;
    if (std::abs(determinant) < 1e-6f) return 0;
    const Vec2 texelsAcross((b.u - a.u) * texels.width, (b.v - a.v) * texels.height);
    const Vec2 texelsUp((d.u - a.u) * texels.width, (d.v - a.v) * texels.height);
    // The texels for a step of one pixel to the right, and one upwards.
    const Vec2 right = (texelsAcross * up.y - texelsUp * across.y) * (1 / determinant);
    const Vec2 upwards = (texelsUp * across.x - texelsAcross * up.x) * (1 / determinant);
    return std::max(right.length(), upwards.length());
}

/// A texture that repeats samples beyond its edges what lies across it.
const Outline* outlineOf(const Texture* texture) {
    if (!texture) return nullptr;
    const Texture::Storage& storage = texture->storage();
    return storage.outline && !storage.repeatsX && !storage.repeatsY ? &*storage.outline : nullptr;
}

/// The plain rectangle that reaches `side` to either side of a line.
Quad band(Vec2 from, Vec2 to, Vec2 side, Color color) {
    return {
        {{from - side, 0, 0, color}, {to - side, 0, 0, color}, {to + side, 0, 0, color}, {from + side, 0, 0, color}}};
}

}  // namespace

// What a frame gathers between beginFrame and endFrame. `clips` is never empty, which
// `clips.back()` depends on: beginFrame puts the whole design area at the bottom, and popClip
// leaves the last entry in place. `device` exists whenever `rasterising` is true.
struct Renderer::State {
    Size framePixels, designSize;
    Vec2 pixelsPerPoint;
    bool rasterising = false;
    std::vector<Rect> clips{1};
    DrawList list;
    Statistics statistics;
    std::optional<GlDevice> device;
    Ref<Texture> capture;
    std::vector<Vertex> pieces;

    /// The quad is in design points.
    void add(const Quad& quad, Texture* texture = nullptr, Blend blend = kAlphaBlend,
             const Outline* outline = nullptr) {
        const Rect bounds = boundsOf(quad);
        if (!overlaps(bounds, clips.back())) return;
        // One faded corner is enough to keep blending, since colours vary across the quad. A quad
        // switched to kReplace is also drawn whole, as its source factor no longer matches the
        // test for trimming below.
        if (blend == kAlphaBlend && texture && texture->isOpaque() &&
            std::ranges::all_of(quad, [](const Vertex& corner) { return corner.color.a == 255; })) {
            blend = kReplace;
        }
        // Counts a quad once, into however many pieces it is cut, and leaves out those that the
        // clip rejected.
        ++statistics.quads;
        // Only where what the picture adds is scaled by its alpha does a transparent texel leave the pixel as it was.
        if (outline && blend.source == kAlphaBlend.source && outline->mayTrim(quad, pixelsPerPoint) &&
            addTrimmed(quad, texture, blend, *outline)) {
            return;
        }
        append(quad, bounds, texture, blend);
    }

    /// False if the quad is better drawn whole.
    [[gnu::noinline]] bool addTrimmed(const Quad& quad, Texture* texture, Blend blend, const Outline& outline) {
        // `trim` appends, so the pieces of the quad before must go first; the vector is kept
        // between quads to reuse its memory.
        pieces.clear();
        if (!outline.trim(quad, pixelsPerPoint, pieces)) return false;
        // `trim` can succeed with no pieces when nothing of the picture shows. The quad is then
        // done with, and boundsOf must not be called on an empty list.
        if (!pieces.empty()) append(pieces, boundsOf(pieces), texture, blend);
        return true;
    }

    template <class Vertices>
    [[gnu::always_inline]] void append(const Vertices& vertices, const Rect& bounds, Texture* texture, Blend blend) {
        DrawList::Batch& batch = list.batchFor({texture, blend, clips.back()}, bounds, vertices.size());
        batch.vertices.insert(batch.vertices.end(), vertices.begin(), vertices.end());
        if (texture && texture->storage().zoomable) {
            // The first four vertices are enough for a trimmed quad too: its pieces all lie in the
            // same affine mapping from picture to screen. The batch keeps the largest ratio of its
            // quads.
            const Quad quad{vertices[0], vertices[1], vertices[2], vertices[3]};
            batch.minification =
                std::max(batch.minification, texelsPerPixel(quad, texture->pixelSize(), pixelsPerPoint));
        }
    }

    // Draw calls are counted even when nothing is rasterised. The list is emptied afterwards, so
    // that no batch is drawn twice.
    void flush() {
        statistics.drawCalls += static_cast<int>(list.batches().size());
        if (rasterising) {
            for (const DrawList::Batch& batch : list.batches()) device->draw(batch);
        }
        list.reset(designSize);
    }
};

Renderer::Renderer() : state_(std::make_unique<State>()) {}
Renderer::~Renderer() = default;

void Renderer::beginFrame(Size framePixels, Size designSize, bool rasterise) {
    transform_ = {};
    state_->framePixels = framePixels;
    state_->designSize = designSize;
    // A frame of 1600 by 960 pixels for a design of 800 by 480 gives 2 on both axes. Neither side
    // of the design size may be zero.
    state_->pixelsPerPoint = {framePixels.width / designSize.width, framePixels.height / designSize.height};
    state_->rasterising = rasterise;
    state_->clips.assign(1, Rect({}, designSize));
    state_->statistics = {};
    state_->list.reset(designSize);
    if (!rasterise) return;
    // Made at the first rasterised frame and kept from then on, so a renderer that only counts
    // never creates a device.
    if (!state_->device) state_->device.emplace();
    state_->device->beginFrame(framePixels, designSize);
}

void Renderer::endFrame() { state_->flush(); }

Renderer::Statistics Renderer::statistics() const { return state_->statistics; }

std::vector<uint8_t> Renderer::readPixels() const {
    return state_->device ? state_->device->readPixels() : std::vector<uint8_t>();
}

Vec2 Renderer::pixelsPerPoint() const { return state_->pixelsPerPoint; }

// Intersecting with the clip around it means that a nested clip can only narrow. The window is not
// transformed.
void Renderer::pushClip(const Rect& window) { state_->clips.push_back(state_->clips.back().intersection(window)); }

void Renderer::popClip() {
    if (state_->clips.size() > 1) state_->clips.pop_back();
}

bool Renderer::canSee(const Rect& rect) const { return overlaps(transform_.apply(rect), state_->clips.back()); }

void Renderer::drawQuad(Texture* texture, const Rect& where, const Rect& pixels, Color color, Blend blend) {
    // With a source factor of alpha, a fully transparent colour adds nothing. Under kReplace it
    // would still overwrite what lies below, so it is drawn.
    if (color.a == 0 && blend.source == kAlphaBlend.source) return;
    const Size whole = texture ? texture->pixelSize() : Size(1, 1);
    const float left = pixels.x / whole.width, right = pixels.maxX() / whole.width;
    // v grows downwards while positions grow upwards, so the two lower corners take `bottom` and
    // the upper two `top`.
    const float top = pixels.y / whole.height, bottom = pixels.maxY() / whole.height;
    state_->add({{{transform_.apply(where.origin()), left, bottom, color},
                  {transform_.apply(Vec2(where.maxX(), where.y)), right, bottom, color},
                  {transform_.apply(Vec2(where.maxX(), where.maxY())), right, top, color},
                  {transform_.apply(Vec2(where.x, where.maxY())), left, top, color}}},
                texture, blend, outlineOf(texture));
}

void Renderer::drawQuads(Texture* texture, std::span<const Vertex> vertices, Blend blend, const Outline* outline) {
    if (!outline) outline = outlineOf(texture);
    // One to three vertices left over at the end are ignored.
    for (; vertices.size() >= 4; vertices = vertices.subspan(4)) {
        Quad quad{vertices[0], vertices[1], vertices[2], vertices[3]};
        for (Vertex& corner : quad) corner.position = transform_.apply(corner.position);
        state_->add(quad, texture, blend, outline);
    }
}

void Renderer::drawTriangles(Texture* texture, std::span<const Vertex> vertices, Blend blend) {
    for (; vertices.size() >= 3; vertices = vertices.subspan(3)) {
        // The third corner is repeated, which makes the quad's second triangle empty.
        Quad quad{vertices[0], vertices[1], vertices[2], vertices[2]};
        for (Vertex& corner : quad) corner.position = transform_.apply(corner.position);
        state_->add(quad, texture, blend);
    }
}

void Renderer::fillPolygon(std::span<const Vec2> convexCorners, Color color) {
    auto corner = [&](size_t index) {
        return Vertex{transform_.apply(convexCorners[std::min(index, convexCorners.size() - 1)]), 0, 0, color};
    };
    // A fan around corner 0 in which each quad covers two triangles. Five corners give 0, 1, 2, 3
    // and then 0, 3, 4, 4, where `corner` holds the index at the last one. Fewer than three
    // corners draw nothing.
    for (size_t i = 1; i + 1 < convexCorners.size(); i += 2) {
        state_->add({corner(0), corner(i), corner(i + 1), corner(i + 2)});
    }
}

void Renderer::drawLine(Vec2 from, Vec2 to, float width, Color color) {
    from = transform_.apply(from);
    to = transform_.apply(to);
    const Vec2 along = to - from;
    // A line without length has no direction, and the division by its length below would fail.
    if (along == Vec2()) return;
    // The direction turned by a quarter and scaled to half the width: from (0, 0) to (10, 0) with
    // width 4 the side is (0, 10) * 0.2 = (0, 2). The ends are transformed beforehand, so the
    // width is not scaled.
    state_->add(band(from, to, Vec2(-along.y, along.x) * (width / 2 / along.length()), color));
}

void Renderer::drawOutline(std::span<const Vec2> corners, float width, Color color) {
    for (size_t i = 0; i < corners.size(); ++i) drawLine(corners[i], corners[(i + 1) % corners.size()], width, color);
}

void Renderer::drawPoint(Vec2 at, float size, Color color) {
    const Vec2 center = transform_.apply(at), half(size / 2, 0);
    state_->add(band(center - half, center + half, {0, size / 2}, color));
}

void Renderer::beginCapture() {
    // What was drawn before the capture has to reach the previous target before the target
    // changes.
    state_->flush();
    if (!state_->rasterising) return;
    const Size size = state_->framePixels;
    if (!state_->capture || state_->capture->pixelSize() != size) {
        // No pixels are given, so fromPixels fills the texture with zeros. It is reused until the
        // frame size changes.
        state_->capture = Texture::fromPixels(static_cast<int>(size.width), static_cast<int>(size.height), {});
    }
    state_->device->setTarget(state_->capture);
}

Texture* Renderer::endCapture() {
    // The captured batches must be drawn while the texture is still the target.
    state_->flush();
    if (!state_->rasterising) return nullptr;
    state_->device->setTarget(nullptr);
    return state_->capture;
}

}  // namespace engine
