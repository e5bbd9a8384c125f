/*
 * Paints a picture by walking its tree of lines, with a separate image for each shown layer.
 * paintPicture sets up the scaled canvas and hands a root layer to paintChildren, which places,
 * turns and paints each child, recurses into it, filters the result and blends it into the
 * parent's image. Filters run after the recursion, so they act on a layer together with its
 * children. All these images have the same pixel size and inherit the drawing matrix, so they line
 * up without offsets.
 */
#include "pictures/Layer.h"

#include <cmath>
#include <numbers>

#include "pictures/Components.h"
#include "pictures/Filters.h"

namespace pack {
namespace {

// Ends with a space because the component's own attributes are appended to it.
constexpr const char* kCommonAttributes =
    "at size inset rotate zoom flip opacity tint grey blur outline halo shadow clip when ";
// Indexed by the value of State, so the two must keep the same order.
constexpr const char* kStateNames[] = {"normal", "pressed", "disabled"};
constexpr double kPressedSize = 0.95;

/// Points, or with "%" a share of `whole`.
double lengthOf(const Line& line, std::string_view text, double whole) {
    return text.ends_with('%') ? line.toNumber(text.substr(0, text.size() - 1)) * whole / 100 : line.toNumber(text);
}

/// An attribute's lengths, across and down by turns; a shorter list is repeated.
std::vector<double> lengthsOf(const Line& line, const char* key, size_t count, const Box& parent) {
    const auto items = split(line.text(key), ',');
    // Of four sides, one, two or four values may be given, but not three. In a parent 200 wide and
    // 100 high, "10%,4" gives 20, 4, 20, 4 and "10%" alone gives 20, 10, 20, 10.
    if (items.empty() || count % items.size() != 0)
        line.fail("'" + std::string(key) + "=' has the wrong number of values");
    std::vector<double> lengths;
    for (size_t i = 0; i < count; ++i)
        lengths.push_back(lengthOf(line, items[i % items.size()], i % 2 ? parent.height : parent.width));
    return lengths;
}

// Each step starts from the box that the one before it left: `inset` trims it, `size` resizes it
// about its middle, `at` moves that middle. Percentages refer to the parent throughout. A negative
// position counts from the far edge: -20 in a parent that spans 0 to 100 puts the middle at 80.
Box placeIn(const Box& parent, const Line& line) {
    Box box = parent;
    if (line.has("inset")) {
        const auto sides = lengthsOf(line, "inset", 4, parent);
        box = box.inset(sides[0], sides[1], sides[2], sides[3]);
    }
    if (line.has("size")) {
        const auto size = lengthsOf(line, "size", 2, parent);
        box = Box::around(box.midX(), box.midY(), size[0], size[1]);
    }
    if (line.has("at")) {
        const auto at = lengthsOf(line, "at", 2, parent);
        box = Box::around((at[0] < 0 ? parent.right() : parent.x) + at[0],
                          (at[1] < 0 ? parent.bottom() : parent.y) + at[1], box.width, box.height);
    }
    if (box.side() <= 0) line.fail("no room is left for this layer");
    return box.rounded(0);
}

// Cairo applies the last of these calls to a point first: middle to the origin, scale, rotate,
// then back. Children copy the resulting matrix and so turn with their parent.
void turn(const Layer& layer) {
    const std::string flip = layer.line.text("flip", "");
    cairo_translate(layer.brush, layer.box.midX(), layer.box.midY());
    cairo_rotate(layer.brush, layer.line.number("rotate", 0) * std::numbers::pi / 180);
    const double zoom = layer.line.number("zoom", 1);
    cairo_scale(layer.brush, flip == "x" ? -zoom : zoom, flip == "y" ? -zoom : zoom);
    cairo_translate(layer.brush, -layer.box.midX(), -layer.box.midY());
}

// The order matters: grey after tint would take the tint's colour away, and an outline before the
// blur would be blurred too.
void applyFilters(const Layer& layer) {
    const Line& line = layer.line;
    if (line.number("grey", 0)) filters::grey(layer.image);
    if (line.has("tint")) filters::multiply(layer.image, layer.named(line.text("tint")));
    if (line.has("blur")) filters::blur(layer.image, line.number("blur"));
    if (line.has("outline")) filters::outline(layer.image, line.number("outline"), kInk);
    if (line.has("halo")) filters::halo(layer.image, 4, 0, layer.named(line.text("halo")).faded(2));
    if (const double reach = line.number("shadow", 0)) filters::halo(layer.image, reach, reach * 0.6, kInk.faded(0.55));
}

bool isShown(const Line& line, State state) {
    if (!line.has("when")) return true;
    const auto states = split(line.text("when"), ',');
    for (const auto& name : states) {
        if (std::ranges::count(kStateNames, name) == 0) line.fail("'when=' takes normal, pressed or disabled");
    }
    return std::ranges::count(states, kStateNames[int(state)]) > 0;
}

void paintChildren(const Layer& parent) {
    for (const Line& line : parent.line.children) {
        if (!isShown(line, parent.state)) continue;
        const Component& component = findComponent(line);
        line.allow(kCommonAttributes + std::string(component.attributes));

        Image image(parent.image.width, parent.image.height, parent.image.scale);
        const Canvas canvas(image);
        cairo_matrix_t matrix;
        cairo_get_matrix(parent.brush, &matrix);
        cairo_set_matrix(canvas, &matrix);
        const Layer layer{parent.kit, line, parent.state, image, Brush(canvas), placeIn(parent.box, line)};
        turn(layer);
        component.paint(layer);
        paintChildren(layer);
        applyFilters(layer);

        const Canvas below(parent.image);
        // ATOP keeps the layer to where the parent's image already has paint. That includes
        // earlier siblings, but not what lies beneath the parent.
        if (line.number("clip", 0)) cairo_set_operator(below, CAIRO_OPERATOR_ATOP);
        drawImage(below, image, 0, 0, image.width, image.height, line.number("opacity", 1));
    }
}

/// Whether the picture says itself how it looks in that state.
bool drawsState(const Line& line, State state) {
    return std::ranges::any_of(line.children, [&](const Line& child) {
        return (child.word(0) == "tab" && state == State::Pressed) ||
               child.text("when", "") == kStateNames[int(state)] || drawsState(child, state);
    });
}

}  // namespace

void Layer::overlay(const Image& other) const { drawImage(Canvas(image), other, 0, 0, other.width, other.height); }

void Layer::drawIcon(const std::string& name, const Box& place, const Colour& main, bool plain) const {
    if (plain) return kit.icons.draw(brush, name, place, main, kit.palette, line);
    Image icon(image.width, image.height, image.scale);
    const Canvas canvas(icon);
    cairo_matrix_t matrix;
    cairo_get_matrix(brush, &matrix);
    cairo_set_matrix(canvas, &matrix);
    // A side of 32 gives 0.5, so the icon is inset by 0.75 and outlined by 0.65. From a side of 96
    // upwards the effects stop growing.
    const double unit = std::min(place.side() / 64, 1.5);
    kit.icons.draw(canvas, name, place.inset(unit * 1.5), main, kit.palette, line);
    filters::bevel(icon, unit * 4);
    filters::outline(icon, 0.3 + unit * 0.7, kInk);
    filters::halo(icon, unit * 1.5, unit * 1.6, kInk.faded(0.4));
    overlay(icon);
}

Image paintPicture(const Kit& kit, const Line& picture, double width, double height, int scale, State state) {
    Image image(std::lround(width * scale), std::lround(height * scale), scale);
    const Canvas canvas(image);
    cairo_scale(canvas, scale, scale);
    // Only the general effect is dropped here. The layers still receive the real state, which
    // `when` is compared with.
    const State look = drawsState(picture, state) ? State::Normal : state;
    if (look == State::Pressed) {
        // Of the height that shrinking frees, 80% goes above. A picture of 100x50 moves 2.5 right
        // and 2 down, which leaves 0.5 below it, so it seems pushed down.
        cairo_translate(canvas, width * (1 - kPressedSize) / 2, height * (1 - kPressedSize) * 0.8);
        cairo_scale(canvas, kPressedSize, kPressedSize);
    }
    paintChildren({kit, picture, state, image, Brush(canvas), {0, 0, width, height}});
    if (look == State::Pressed) filters::multiply(image, {0.86, 0.85, 0.88});
    if (look == State::Disabled) filters::grey(image);
    return image;
}

}  // namespace pack
