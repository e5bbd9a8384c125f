/*
 * Paints rounded boxes, gradients, shadows, stripes and rivets on a cairo context that the brush
 * borrows and never frees. Rounded shapes share one path builder: a source is set, the box is
 * traced, and a fill or stroke uses up the path. A path left over from earlier drawing would be
 * painted along with the next shape, so it must be finished first.
 */
#include "pictures/Brush.h"

#include <numbers>

namespace pack {
namespace {
constexpr int kShadowSteps = 6;
}

void Brush::use(const Colour& colour) const {
    cairo_set_source_rgba(cairo_, colour.red, colour.green, colour.blue, colour.alpha);
}

// Takes over the gradient: the context holds its own reference once this is the source, so the
// creator's reference is given up here.
void Brush::use(cairo_pattern_t* gradient, Stops stops) const {
    for (const auto& [offset, colour] : stops)
        cairo_pattern_add_color_stop_rgba(gradient, offset, colour.red, colour.green, colour.blue, colour.alpha);
    cairo_set_source(cairo_, gradient);
    cairo_pattern_destroy(gradient);
}

void Brush::use(double top, double bottom, Stops stops) const {
    use(cairo_pattern_create_linear(0, top, 0, bottom), stops);
}

// Adds the box to the current path, so several traces can form one shape. An empty box adds
// nothing, and the radius is cut to half the shorter side: a box of 40 by 20 with radius 15 gets
// 10.
void Brush::trace(const Box& box) const {
    if (box.side() <= 0) return;
    constexpr double kQuarter = std::numbers::pi / 2;
    const double r = std::min(box.radius, box.side() / 2);
    cairo_new_sub_path(cairo_);
    cairo_arc(cairo_, box.right() - r, box.y + r, r, -kQuarter, 0);
    cairo_arc(cairo_, box.right() - r, box.bottom() - r, r, 0, kQuarter);
    cairo_arc(cairo_, box.x + r, box.bottom() - r, r, kQuarter, 2 * kQuarter);
    cairo_arc(cairo_, box.x + r, box.y + r, r, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cairo_);
}

void Brush::fill(const Box& box, const Colour& colour) const {
    use(colour);
    trace(box);
    cairo_fill(cairo_);
}

void Brush::fill(const Box& box, Stops downwards) const {
    use(box.y, box.bottom(), downwards);
    trace(box);
    cairo_fill(cairo_);
}

void Brush::radiate(const Box& box, Stops outwards) const {
    cairo_save(cairo_);
    cairo_translate(cairo_, box.midX(), box.midY());
    cairo_scale(cairo_, box.width / 2, box.height / 2);
    use(cairo_pattern_create_radial(0, 0, 0, 0, 0, 1), outwards);
    cairo_rectangle(cairo_, -1, -1, 2, 2);
    cairo_fill(cairo_);
    cairo_restore(cairo_);
}

void Brush::rim(const Box& box, double width, Stops downwards) const {
    use(box.y, box.bottom(), downwards);
    trace(box.inset(width / 2));
    cairo_set_line_width(cairo_, width);
    cairo_stroke(cairo_);
}

// The faint layers grow and move down by the same amount, so their top edges coincide. With a
// reach of 6 the last one is 3 wider on either side and ends 6 lower.
void Brush::dropShadow(const Box& box, double reach) const {
    for (int step = 1; step <= kShadowSteps; ++step) {
        const double spread = reach * step / kShadowSteps / 2;
        fill(box.inset(-spread).moved(0, spread), kInk.faded(0.075));
    }
}

void Brush::innerShadow(const Box& box, double reach, double strength) const {
    cairo_save(cairo_);
    trace(box);
    cairo_clip(cairo_);
    cairo_set_fill_rule(cairo_, CAIRO_FILL_RULE_EVEN_ODD);
    use(kInk.faded(strength / kShadowSteps));
    for (int step = 1; step <= kShadowSteps; ++step) {
        const double depth = reach * step / kShadowSteps;
        // Under the even-odd rule only the area between this large box and the smaller one is
        // painted, and the clip keeps that inside the hollow.
        trace(box.inset(-2 * reach));
        trace(box.inset(depth * 0.4, depth, depth * 0.25, 0));
        cairo_fill(cairo_);
    }
    cairo_restore(cairo_);
}

void Brush::stripes(const Box& box, double pitch, const Colour& colour) const {
    cairo_save(cairo_);
    trace(box);
    cairo_clip(cairo_);
    // The stripes lean right by the box's height, so the first starts that far to the left to
    // reach the upper left corner.
    for (double x = box.x - box.height; x < box.right(); x += pitch) {
        cairo_move_to(cairo_, x, box.bottom());
        cairo_rel_line_to(cairo_, box.height, -box.height);
        cairo_rel_line_to(cairo_, pitch / 2, 0);
        cairo_rel_line_to(cairo_, -box.height, box.height);
    }
    use(colour);
    cairo_fill(cairo_);
    cairo_restore(cairo_);
}

void Brush::rivet(double x, double y, double radius) const {
    const Box head = Box::circle(x, y, radius);
    fill(head.inset(-0.7).moved(0, 0.4), kInk.faded(0.6));
    fill(head, {{0, kWhite}, {0.5, {0.78, 0.84, 0.9}}, {1, {0.45, 0.53, 0.64}}});
}

}  // namespace pack
