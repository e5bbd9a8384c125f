#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/Geometry.h"

namespace engine {

class Outline;
class Texture;

/// v is 0 at the picture's top row.
struct Vertex {
    Vec2 position;
    float u = 0, v = 0;
    Color color;
};

/// Blend factors by their OpenGL numbers.
struct Blend {
    unsigned source = 770, destination = 771, sourceAlpha = 1, destinationAlpha = 771;
    constexpr bool operator==(const Blend&) const = default;
};
inline constexpr Blend kAlphaBlend{}, kAdditiveBlend{770, 1, 1, 1};
/// What covers all below it. The renderer draws an opaque picture so, unless its colour fades it: a software
/// rasteriser then skips reading what lies below, which for the map's ground is most of the screen.
inline constexpr Blend kReplace{1, 0, 1, 0};

/// Draws with OpenGL ES 2, in as few calls as texture, blend state and clip allow, and skips what cannot be seen.
/// Positions are in the space of the current transform: inside Node::draw, the node's own.
class Renderer {
public:
    struct Statistics {
        int quads = 0, drawCalls = 0;
    };

    Renderer();
    ~Renderer();

    /// Without `rasterise` the frame is batched and counted but makes no OpenGL call, so it needs no context.
    void beginFrame(Size framePixels, Size designSize, bool rasterise);
    void endFrame();
    /// Of the last frame.
    Statistics statistics() const;
    /// The last rasterised frame: four bytes a pixel, top row first.
    std::vector<uint8_t> readPixels() const;

    /// From the current space to design points.
    const Transform& transform() const { return transform_; }
    void setTransform(const Transform& transform) { transform_ = transform; }
    /// Frame-buffer pixels to a design point, on each axis.
    Vec2 pixelsPerPoint() const;

    /// Narrows the clip to a rectangle in design points until the matching popClip.
    void pushClip(const Rect& window);
    void popClip();
    /// Whether any of a rectangle in the current space lies on screen and inside the clip.
    bool canSee(const Rect& rect) const;

    /// `pixels` counts from the texture's top left; a negative width or height mirrors it. No texture is plain white.
    void drawQuad(Texture* texture, const Rect& where, const Rect& pixels, Color color, Blend blend = kAlphaBlend);
    /// Four vertices to a quad, going round it. Where the picture shows only within `outline` (by default the texture's
    /// own, if it has one), a large quad is drawn only there.
    void drawQuads(Texture* texture, std::span<const Vertex> vertices, Blend blend = kAlphaBlend,
                   const Outline* outline = nullptr);
    void drawTriangles(Texture* texture, std::span<const Vertex> vertices, Blend blend = kAlphaBlend);

    // Plain shapes. Widths and sizes are in design points, whatever the transform's scale.
    void fillPolygon(std::span<const Vec2> convexCorners, Color color);
    void drawLine(Vec2 from, Vec2 to, float width, Color color);
    void drawOutline(std::span<const Vec2> corners, float width, Color color);
    void drawPoint(Vec2 at, float size, Color color);

    /// What is drawn between the two goes, instead of to the screen, into a transparent texture that covers the window,
    /// with premultiplied alpha and the window's BOTTOM row at v = 0. It is valid until the next capture; null when
    /// the frame is not rasterised.
    void beginCapture();
    Texture* endCapture();

private:
    struct State;
    Transform transform_;
    std::unique_ptr<State> state_;
};

}  // namespace engine
