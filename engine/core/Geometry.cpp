#include "core/Geometry.h"

#include <algorithm>
#include <cmath>

#include "core/Text.h"

namespace engine {

Rect Rect::intersection(const Rect& other) const {
    const float left = std::max(x, other.x), bottom = std::max(y, other.y);
    return {left, bottom, std::max(0.f, std::min(maxX(), other.maxX()) - left),
            std::max(0.f, std::min(maxY(), other.maxY()) - bottom)};
}

Rect Transform::apply(const Rect& rect) const {
    const Size size{std::abs(a * rect.width) + std::abs(c * rect.height),
                    std::abs(b * rect.width) + std::abs(d * rect.height)};
    const Vec2 corner = apply(rect.origin());
    return {corner + Vec2(std::min(0.f, a * rect.width) + std::min(0.f, c * rect.height),
                          std::min(0.f, b * rect.width) + std::min(0.f, d * rect.height)),
            size};
}

Transform Transform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, -1e9f, -1e9f};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Vec2 parsePoint(std::string_view text) {
    const auto numbers = split(text, "{}, ");
    if (numbers.size() != 2) return {};
    return {toFloat(numbers[0]), toFloat(numbers[1])};
}

Rect parseRect(std::string_view text) {
    const auto numbers = split(text, "{}, ");
    if (numbers.size() != 4) return {};
    return {toFloat(numbers[0]), toFloat(numbers[1]), toFloat(numbers[2]), toFloat(numbers[3])};
}

}  // namespace engine
