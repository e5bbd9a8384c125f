#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "render/Renderer.h"

namespace engine {

struct Image;

/// Where a picture can show: a convex shape of at most eight corners, in texture coordinates, beyond which sampling it
/// gives only transparent pixels. A software rasteriser blends every pixel that a quad covers, and a round puff of
/// smoke or the diamond of a building's plate leaves a third to a half of its rectangle empty.
class Outline {
public:
    /// Of the texels `pixels` of a picture with straight alpha, in the picture's texture coordinates, sampled linearly
    /// with its edges clamped; none if the shape would spare little of the rectangle.
    static std::optional<Outline> of(const Image& picture, const Rect& pixels);

    /// The same shape where the whole picture lies at `place`, in texture coordinates of another texture.
    Outline movedTo(const Rect& place) const;

    /// Appends to `pieces` quads (the last one may repeat a corner) that cover all that `quad` shows of the picture,
    /// and returns true; or returns false and appends nothing where the quad is better drawn whole: it is not a
    /// parallelogram of one colour, or what it would spare does not pay for the corners that it costs.
    bool trim(std::span<const Vertex, 4> quad, Vec2 pixelsPerPoint, std::vector<Vertex>& pieces) const;
    /// Whether a quad is large enough for `trim` to spare anything. Most are not, and are let go at the least cost.
    bool mayTrim(std::span<const Vertex, 4> quad, Vec2 pixelsPerPoint) const {
        const Vec2 across = quad[1].position - quad[0].position, up = quad[3].position - quad[0].position;
        const float pixels = (across.x * up.y - across.y * up.x) * pixelsPerPoint.x * pixelsPerPoint.y;
        return (pixels < 0 ? -pixels : pixels) * (1 - share_) >= 2 * kPixelsForAPiece;
    }

    std::span<const Vec2> corners() const { return {corners_.data(), count_}; }

private:
    /// Each quad beyond the first costs the main thread, in cutting and in the rasteriser's setup, about what blending
    /// this many pixels costs the rasteriser's threads. A shape cut from a rectangle mostly takes three.
    static constexpr float kPixelsForAPiece = 1500;

    std::array<Vec2, 8> corners_;
    size_t count_ = 0;
    /// Of the rectangle around the shape.
    float share_ = 1;
};

}  // namespace engine
