#pragma once

#include <cairo.h>

#include <algorithm>
#include <initializer_list>

#include "pictures/Palette.h"

namespace pack {

/// A rectangle in design points, from the top left, with rounded corners where it is drawn.
struct Box {
    double x = 0, y = 0, width = 0, height = 0, radius = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    double side() const { return std::min(width, height); }

    Box inset(double left, double top, double right, double bottom) const {
        return {x + left, y + top, width - left - right, height - top - bottom, std::max(0.0, radius - left)};
    }
    Box inset(double all) const { return inset(all, all, all, all); }
    Box moved(double dx, double dy) const { return {x + dx, y + dy, width, height, radius}; }
    Box rounded(double newRadius) const { return {x, y, width, height, newRadius}; }
    static Box around(double x, double y, double width, double height) {
        return {x - width / 2, y - height / 2, width, height};
    }
    static Box circle(double x, double y, double radius) {
        return around(x, y, 2 * radius, 2 * radius).rounded(radius);
    }
};

struct Stop {
    double offset;
    Colour colour;
};
using Stops = std::initializer_list<Stop>;

/// The few strokes that the kit's components are painted with.
class Brush {
public:
    explicit Brush(cairo_t* cairo) : cairo_(cairo) {}
    operator cairo_t*() const { return cairo_; }

    void use(const Colour& colour) const;
    /// A gradient from `top` down to `bottom`.
    void use(double top, double bottom, Stops stops) const;

    void trace(const Box& box) const;
    void fill(const Box& box, const Colour& colour) const;
    void fill(const Box& box, Stops downwards) const;
    /// A round gradient from the centre that ends at the box's sides.
    void radiate(const Box& box, Stops outwards) const;
    /// A line along the inside of the edge.
    void rim(const Box& box, double width, Stops downwards) const;
    void dropShadow(const Box& box, double reach) const;
    /// The shade that the upper edge of a hollow throws into it.
    void innerShadow(const Box& box, double reach, double strength) const;
    void stripes(const Box& box, double pitch, const Colour& colour) const;
    void rivet(double x, double y, double radius) const;

private:
    void use(cairo_pattern_t* gradient, Stops stops) const;

    cairo_t* cairo_;
};

}  // namespace pack
