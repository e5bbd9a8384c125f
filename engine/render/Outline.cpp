#include "render/Outline.h"

#include <algorithm>
#include <cmath>

#include "render/Image.h"

namespace engine {
namespace {

/// Most corners a quad can cut from the shape: the shape's eight and the quad's four.
using Polygon = std::vector<Vec2>;

/// A shape that spares less of its rectangle than this is not worth its corners.
constexpr float kMostShare = 0.85f;
/// Where a clamped edge texel shows, without limit: far enough, in widths of the rectangle, for any quad to stay
/// inside.
constexpr float kFar = 64;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float areaOf(const Polygon& polygon) {
    float twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) twice += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return std::abs(twice) / 2;
}

/// Keeps what lies on the side of the line from `from` to `to` that `sign` gives (1: to its left).
void clip(Polygon& polygon, Vec2 from, Vec2 to, float sign, Polygon& scratch) {
    const auto side = [&](Vec2 point) { return sign * cross(to - from, point - from); };
    scratch.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float sideA = side(a), sideB = side(b);
        if (sideA >= 0) scratch.push_back(a);
        if ((sideA >= 0) != (sideB >= 0)) scratch.push_back(a + (b - a) * (sideA / (sideA - sideB)));
    }
    polygon.swap(scratch);
}

/// Keeps what lies where x * normal.x + y * normal.y <= most.
void clip(Polygon& polygon, Vec2 normal, float most, Polygon& scratch) {
    // The line through the point nearest the origin, run so that the kept side is on its left.
    const Vec2 on = normal * (most / (normal.x * normal.x + normal.y * normal.y));
    clip(polygon, on, on + Vec2(normal.y, -normal.x), -1, scratch);
}

}  // namespace

std::optional<Outline> Outline::of(const Image& picture, const Rect& pixels) {
    // Linear sampling inside the rectangle reads half a texel beyond it, so its neighbours on a sheet count too.
    const int left = std::max(0, static_cast<int>(pixels.x) - 1), top = std::max(0, static_cast<int>(pixels.y) - 1);
    const int right = std::min(picture.width, static_cast<int>(pixels.maxX()) + 1);
    const int bottom = std::min(picture.height, static_cast<int>(pixels.maxY()) + 1);
    if (pixels.width <= 0 || pixels.height <= 0 || left >= right || top >= bottom) return std::nullopt;

    // In widths and heights of the rectangle from its top left. A texel tints samples up to one texel from its middle;
    // one on the picture's edge, clamped, all samples beyond it.
    struct Reach {
        float least = kFar, most = -kFar;
        void cover(float from, float to) { least = std::min(least, from), most = std::max(most, to); }
    } across, down, sum, difference;
    const float texelU = 1 / pixels.width, texelV = 1 / pixels.height;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* alpha = &picture.pixels[(static_cast<size_t>(y) * picture.width + left) * 4 + 3];
        for (int x = left; x < right; ++x, alpha += 4) {
            if (*alpha == 0) continue;
            const float u0 = x == 0 ? -kFar : (x - 0.5f - pixels.x) * texelU;
            const float u1 = x == picture.width - 1 ? kFar : (x + 1.5f - pixels.x) * texelU;
            const float v0 = y == 0 ? -kFar : (y - 0.5f - pixels.y) * texelV;
            const float v1 = y == picture.height - 1 ? kFar : (y + 1.5f - pixels.y) * texelV;
            across.cover(u0, u1);
            down.cover(v0, v1);
            sum.cover(u0 + v0, u1 + v1);
            difference.cover(u0 - v1, u1 - v0);
        }
    }

    Outline outline;
    outline.share_ = 0;
    if (across.least <= across.most) {
        Polygon shape{
            {across.least, down.least}, {across.most, down.least}, {across.most, down.most}, {across.least, down.most}},
            scratch;
        clip(shape, {1, 1}, sum.most, scratch);
        clip(shape, {-1, -1}, -sum.least, scratch);
        clip(shape, {1, -1}, difference.most, scratch);
        clip(shape, {-1, 1}, -difference.least, scratch);
        Polygon inRectangle = shape;
        clip(inRectangle, {1, 0}, 1, scratch);
        clip(inRectangle, {-1, 0}, 0, scratch);
        clip(inRectangle, {0, 1}, 1, scratch);
        clip(inRectangle, {0, -1}, 0, scratch);
        outline.share_ = areaOf(inRectangle);
        if (outline.share_ > kMostShare || shape.size() > outline.corners_.size()) return std::nullopt;
        for (const Vec2 corner : shape) {
            outline.corners_[outline.count_++] = {(pixels.x + corner.x * pixels.width) / picture.width,
                                                  (pixels.y + corner.y * pixels.height) / picture.height};
        }
    }
    return outline;
}

Outline Outline::movedTo(const Rect& place) const {
    Outline moved = *this;
    for (Vec2& corner : moved.corners_) corner = {place.x + corner.x * place.width, place.y + corner.y * place.height};
    return moved;
}

bool Outline::trim(std::span<const Vertex, 4> quad, Vec2 pixelsPerPoint, std::vector<Vertex>& pieces) const {
    const Vertex &a = quad[0], &b = quad[1], &c = quad[2], &d = quad[3];
    if (!mayTrim(quad, pixelsPerPoint)) return false;
    const Vec2 across = b.position - a.position, up = d.position - a.position;
    const float quadPixels = std::abs(cross(across, up)) * pixelsPerPoint.x * pixelsPerPoint.y;
    if (b.color != a.color || c.color != a.color || d.color != a.color) return false;
    const Vec2 texture[] = {{a.u, a.v}, {b.u, b.v}, {c.u, c.v}, {d.u, d.v}};
    const Vec2 textureAcross = texture[1] - texture[0], textureUp = texture[3] - texture[0];
    const float textureArea = cross(textureAcross, textureUp);
    const float tolerance =
        1e-4f * (std::abs(textureAcross.x) + std::abs(textureAcross.y) + std::abs(textureUp.x) + std::abs(textureUp.y));
    const Vec2 skew = texture[0] + texture[2] - texture[1] - texture[3];
    const Vec2 skewed = a.position + c.position - b.position - d.position;
    if (std::abs(textureArea) < 1e-12f || std::abs(skew.x) + std::abs(skew.y) > tolerance ||
        std::abs(skewed.x) + std::abs(skewed.y) > 1e-3f * (across.length() + up.length())) {
        return false;
    }

    thread_local Polygon shape, scratch;
    shape.assign(corners_.begin(), corners_.begin() + count_);
    const float sign = textureArea > 0 ? 1 : -1;
    for (int side = 0; side < 4 && shape.size() >= 3; ++side) {
        const Vec2 from = texture[side], to = texture[(side + 1) % 4];
        const bool allInside =
            std::ranges::all_of(shape, [&](Vec2 p) { return sign * cross(to - from, p - from) >= 0; });
        if (!allInside) clip(shape, from, to, sign, scratch);
    }
    if (shape.size() < 3) return true;

    const size_t count = (shape.size() - 1) / 2;
    const float spared = quadPixels * (1 - areaOf(shape) / std::abs(textureArea));
    if (spared < kPixelsForAPiece * static_cast<float>(count - 1) || spared <= 0) return false;

    // From texture coordinates back to positions, through the quad's own corners.
    const auto place = [&](Vec2 point) {
        const Vec2 offset = point - texture[0];
        const float alongAcross = cross(offset, textureUp) / textureArea;
        const float alongUp = cross(textureAcross, offset) / textureArea;
        return Vertex{a.position + across * alongAcross + up * alongUp, point.x, point.y, a.color};
    };
    const Vertex first = place(shape[0]);
    for (size_t i = 1; i + 1 < shape.size(); i += 2) {
        const Vertex second = place(shape[i]), third = place(shape[i + 1]);
        pieces.insert(pieces.end(), {first, second, third, i + 2 < shape.size() ? place(shape[i + 2]) : third});
    }
    return true;
}

}  // namespace engine
