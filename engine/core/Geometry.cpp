/*
 * Intersects rectangles, maps them through affine transforms, inverts those transforms and reads
 * points and rectangles from text. Both parsers drive a FormReader, whose steps eat the front of
 * one view, so chaining them with && checks the pieces in written order and stops at the first
 * mismatch.
 */
#include "core/Geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

Rect Rect::intersection(const Rect& other) const {
    // Ranges 0..10 and 20..30 start at 20 and end at 10; the clamp turns that width of -10 into 0.
    const float left = std::max(x, other.x), bottom = std::max(y, other.y);
    return {left, bottom, std::max(0.f, std::min(maxX(), other.maxX()) - left),
            std::max(0.f, std::min(maxY(), other.maxY()) - bottom)};
}

Rect Transform::apply(const Rect& rect) const {
    // Each product is how far one side moves a corner. A quarter turn (a 0, b 1, c -1, d 0) makes
    // 10 by 20 into 20 by 10.
    const Size size{std::abs(a * rect.width) + std::abs(c * rect.height),
                    std::abs(b * rect.width) + std::abs(d * rect.height)};
    const Vec2 corner = apply(rect.origin());
    // Only negative products pull the lower left corner back: in that quarter turn c * height is
    // -20, so the left edge moves 20 to the left.
    return {corner + Vec2(std::min(0.f, a * rect.width) + std::min(0.f, c * rect.height),
                          std::min(0.f, b * rect.width) + std::min(0.f, d * rect.height)),
            size};
}

Transform Transform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, -1e9f, -1e9f};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

namespace {

/// Takes the written form of points and rectangles apart. White space may stand between its pieces, as it may before
/// a number; anything else out of place makes the whole text unreadable.
class FormReader {
public:
    explicit FormReader(std::string_view text) : text_(text) {}

    bool take(char piece) {
        skipBlanks();
        if (!text_.starts_with(piece)) return false;
        text_.remove_prefix(1);
        return true;
    }

    bool pair(Vec2& numbers) { return take('{') && number(numbers.x) && take(',') && number(numbers.y) && take('}'); }

    bool atEnd() {
        skipBlanks();
        return text_.empty();
    }

private:
    // In a text of blanks alone the search gives npos; min cuts it to the size, as remove_prefix
    // may not pass the end.
    void skipBlanks() { text_.remove_prefix(std::min(text_.find_first_not_of(" \t\r\n"), text_.size())); }

    bool number(float& value) {
        skipBlanks();
        // from_chars takes a minus but no plus. In "+-5" the plus stays, so the number is refused.
        if (text_.starts_with('+') && !text_.substr(1).starts_with('-')) text_.remove_prefix(1);
        double read = 0;
        const auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), read);
        // from_chars also reads "inf" and "nan", which are refused here.
        if (error != std::errc() || !std::isfinite(read)) return false;
        text_.remove_prefix(end - text_.data());
        value = static_cast<float>(read);
        return true;
    }

    std::string_view text_;
};

}  // namespace

Vec2 parsePoint(std::string_view text) {
    FormReader reader(text);
    // A failed read may have filled part of this already, so failure returns a fresh zero instead.
    Vec2 point;
    return reader.pair(point) && reader.atEnd() ? point : Vec2();
}

Rect parseRect(std::string_view text) {
    FormReader reader(text);
    Vec2 origin, size;
    const bool written = reader.take('{') && reader.pair(origin) && reader.take(',') && reader.pair(size) &&
                         reader.take('}') && reader.atEnd();
    return written ? Rect(origin.x, origin.y, size.x, size.y) : Rect();
}

}  // namespace engine
