/*
 * Paints the kinds of layer that a line can ask for, from window frames and buttons to text, icons
 * and rays. A table ties each name to its extra attributes and its painter, and a lookup by the
 * line's first word returns the entry. The painters read their settings from the layer's line and
 * build on a few shared parts: a raised slab, a gloss over it, a sunken hollow, and a label with
 * an optional icon. Paint goes on from back to front, so the order of calls within a painter
 * decides what stays visible.
 */
#include "pictures/Components.h"

#include <fmt/core.h>

#include <numbers>

#include "models/Portrait.h"
#include "pictures/Lettering.h"

namespace pack {
namespace {

/// An outlined slab with a lit upper edge and a lip below. Returns its face.
Box slab(const Brush& brush, const Box& shape, const Colour& colour, double lip, double contrast) {
    // Three fills lie on top of each other, and each leaves a strip of the one before: first the
    // outline, then the lip. A shape 40 high with a lip of 3 has a body of 37.2 and a face of
    // 34.2.
    brush.fill(shape, colour.darker(0.9));
    const Box body = shape.inset(shape.side() < 26 ? 1 : 1.4), face = body.inset(0, 0, 0, lip);
    brush.fill(body, colour.darker(0.42));
    brush.fill(face, {{0, colour.lighter(contrast)}, {0.55, colour}, {1, colour.darker(contrast * 0.45)}});
    brush.rim(face, 1.1, {{0, kWhite.faded(0.75)}, {0.4, kWhite.faded(0.18)}, {1, kWhite.faded(0.22)}});
    return face;
}

// The sheen ends a little above the middle of the face: on one 40 high and wider than that, the
// margin is 2.4 and the sheen is 16.8 high. The clip keeps it within the face's rounded corners,
// and the restore lifts that clip for whatever is painted next.
void gloss(const Brush& brush, const Box& face) {
    const double margin = std::clamp(face.side() * 0.06, 1.0, 2.5);
    cairo_save(brush);
    brush.trace(face.inset(margin));
    cairo_clip(brush);
    brush.fill(face.inset(margin, margin, margin, face.height * 0.52),
               {{0, kWhite.faded(0.42)}, {1, kWhite.faded(0.1)}});
    cairo_restore(brush);
}

void hollow(const Brush& brush, const Box& shape, const Colour& colour) {
    brush.fill(shape.moved(0, 1), kWhite.faded(0.45 * colour.alpha));
    cairo_save(brush);
    // Replaces what is underneath instead of blending with it, so a translucent colour leaves the
    // hollow itself translucent, even on top of an opaque slab.
    cairo_set_operator(brush, CAIRO_OPERATOR_SOURCE);
    brush.fill(shape, {{0, colour.darker(0.04)}, {1, colour.lighter(0.06)}});
    cairo_restore(brush);
    brush.innerShadow(shape, std::min(5.0, shape.side() * 0.22), 0.3);
    brush.rim(shape, 1, {{0, colour.darker(0.6)}, {1, colour.darker(0.35)}});
}

/// The caption and the `icon=` of a button: side by side on a wide face, one above the other on a square one.
void label(const Layer& layer, const Box& face, const std::string& caption, const Colour& ground) {
    const Line& line = layer.line;
    Box room = face.inset(std::min(6.0, face.width * 0.06), 0, std::min(6.0, face.width * 0.06), 0);
    // The default size follows the face: 40 high gives 20, while 27 high gives 17.8, because low
    // faces use a larger share of their height. Nothing above 26 is chosen unless the line sets
    // it.
    Lettering letters{line.number("font", std::min(face.height * (face.height < 28 ? 0.66 : 0.5), 26.0)), kWhite,
                      ground.darker(0.85)};
    if (line.has("icon")) {
        Box place = face.inset(face.side() * 0.1);
        // Icon and caption are centred as one group. On a face of 100 by 40 the icon takes 32, and
        // a caption 40 wide makes the group 32 + 2 + 40 + 4 = 78, which leaves the caption a room
        // of 44. A longer caption stops the group at the width of the room, here 88.
        if (!caption.empty() && face.width > face.height * 1.6) {
            const double side = face.height * 0.8;
            const double width = std::min(room.width, side + 2 + letters.widthOf(decodeUtf8(caption)) + 4);
            place = {face.midX() - width / 2, face.midY() - side / 2, side, side};
            room = {place.right() + 2, face.y, width - side - 2, face.height};
        } else if (!caption.empty()) {
            // The icon spans 4 to 73 percent of the height and the caption's room begins at 64
            // percent, so they overlap a little. The caption is painted later and lies on top.
            letters.size = line.number("font", face.height * 0.25);
            place = face.inset(2, face.height * 0.04, 2, face.height * 0.27);
            room = face.inset(2, face.height * 0.64, 2, 0);
        }
        layer.drawIcon(line.text("icon"), place, kWhite);
    }
    letters.drawIn(layer.brush, caption, room);
}

// The same margin insets the shape and sets the reach of its shadow, so the two must change
// together or the shadow may run past the layer's box. A box with a shorter side of 40 gets 2.4,
// and from 50 upwards it stays at 3.
void paintButton(const Layer& layer) {
    const double margin = std::min(3.0, layer.box.side() * 0.06);
    const Box shape = layer.shape(margin, std::min(12.0, layer.box.side() * 0.24));
    const Colour colour = layer.colour("green");
    layer.brush.dropShadow(shape, margin);
    const Box face = slab(layer.brush, shape, colour, std::min(4.0, shape.height * 0.08), 0.3);
    gloss(layer.brush, face);
    label(layer, face, layer.caption(2), colour);
}

void paintBadge(const Layer& layer) {
    // The radius asked for is the whole side, and tracing cuts any radius to half the shorter
    // side, so a square becomes a circle and a longer box gets round ends.
    const Box shape = layer.shape(1.5, layer.box.side());
    const Colour colour = layer.colour("red");
    layer.brush.dropShadow(shape, 1.5);
    const Box ring = slab(layer.brush, shape, layer.named(layer.line.text("ring", "white")), 0, 0.4);
    const Box face = ring.inset(shape.side() * 0.055);
    layer.brush.fill(face, {{0, colour.lighter(0.25)}, {1, colour.darker(0.2)}});
    layer.brush.rim(face, 0.6, {{0, colour.darker(0.6)}});
    gloss(layer.brush, face);
    label(layer, face, layer.caption(2), colour);
}

void paintTab(const Layer& layer) {
    const bool selected = layer.state == State::Pressed;
    const Colour colour =
        layer.named(selected ? layer.line.text("selected", "amber") : layer.line.text("colour", "slate"));
    // The lower corners lie outside the box, so that the tab stands on what is below it.
    const Box visible = layer.box.inset(1, selected ? 0 : layer.box.height * 0.1, 1, 0);
    // This clip is not lifted here, so it bounds the label too. It cuts off the part of the slab
    // that is drawn below the box.
    layer.brush.trace(layer.box);
    cairo_clip(layer.brush);
    // The slab runs 12 further down than the tab, more than its corner radius of 10, so the
    // rounding falls outside the clip. Taking 10 off again before the gloss lets the sheen follow
    // the height that is really seen.
    gloss(layer.brush, slab(layer.brush, visible.inset(0, 0, 0, -12).rounded(10), colour, 0, 0.3).inset(0, 0, 0, 10));
    // Tabs that are not selected darken over their lowest 30 percent, as if they stood behind the
    // panel.
    if (!selected) layer.brush.fill(visible, {{0.7, kInk.faded(0)}, {1, kInk.faded(0.35)}});
    label(layer, visible.inset(2, 2, 2, 0), layer.caption(1), colour);
}

void paintPlate(const Layer& layer) {
    const double margin = std::min(3.0, layer.box.side() * 0.05);
    const Box shape = layer.shape(margin, std::min(9.0, layer.box.side() * 0.2));
    layer.brush.dropShadow(shape, margin);
    const Box face = slab(layer.brush, shape, layer.colour("paper"), std::min(2.5, shape.height * 0.04), 0.14);
    if (!layer.line.number("rivets", 0)) return;
    for (const double x : {face.x + 7, face.right() - 7}) {
        for (const double y : {face.y + 7, face.bottom() - 7}) layer.brush.rivet(x, y, 2);
    }
}

void paintInset(const Layer& layer) {
    // The point left free at the bottom is where the light line of the hollow shows, since that is
    // drawn one point lower than the shape.
    hollow(layer.brush, layer.box.inset(0, 0, 0, 1).rounded(layer.line.number("radius", 8)), layer.colour("sand"));
}

// The two stops at 0.5 and 0.52 nearly coincide, which makes a sharp step in the shine instead of
// a smooth change. The tape starts 4 above the band's lower edge and is 6 high, so it hangs over
// by 2, and the caption's area ends where the tape begins.
void paintWindowHeader(const Layer& layer, const Box& band, const Colour& colour) {
    const Brush& brush = layer.brush;
    brush.fill(band, {{0, colour.lighter(0.32)},
                      {0.5, colour.lighter(0.06)},
                      {0.52, colour.darker(0.03)},
                      {1, colour.darker(0.12)}});
    brush.stripes(band, 22, kWhite.faded(0.045));
    const Box tape{band.x + 8, band.bottom() - 4, band.width - 16, 6};
    brush.fill(tape.inset(-0.8), kInk);
    brush.fill(tape, layer.named("amber"));
    brush.stripes(tape, 14, kInk.faded(0.85));
    Lettering{std::min(26.0, band.height * 0.56), kWhite, colour.darker(0.9)}.drawIn(brush, layer.caption(1),
                                                                                     band.inset(30, 0, 30, 4));
}

// The frame comes first, then the header on it, then the body sunk into it, and the rivets last. A
// header of 0 leaves out the band, and the body then starts one border below the top of the face.
void paintWindow(const Layer& layer) {
    const Brush& brush = layer.brush;
    const Colour colour = layer.named(layer.line.text("colour", "steel"));
    const double header = layer.line.number("header", 46), border = layer.line.number("border", 9);
    const Box shape = layer.shape(5, 16);
    brush.dropShadow(shape, 5);
    const Box face = slab(brush, shape, colour, 3, 0.1);
    // With the default header of 46 the band ends 42.5 below the top of the face and its tape at
    // 44.5, just above the body, which starts at 46.
    if (header > 0)
        paintWindowHeader(layer, {face.x + 1.5, face.y + 1.5, face.width - 3, header - 5, face.radius - 1.5}, colour);
    const Box body =
        face.inset(border, std::max(header, border), border, border - 1).rounded(std::max(3.0, face.radius - 7));
    brush.fill(body.inset(-1), colour.darker(0.8));
    hollow(brush, body, layer.named(layer.line.text("body", "cream")));
    // With a header the upper rivets sit in the band, 15 from the sides; without one they are
    // smaller and sit on the border like the lower pair.
    const double top = header > 0 ? header * 0.42 : border * 0.75, side = header > 0 ? 15 : border * 0.75;
    for (const double x : {face.x + side, face.right() - side}) brush.rivet(x, face.y + top, header > 0 ? 3.2 : 2.2);
    for (const double x : {face.x + border * 0.75, face.right() - border * 0.75})
        brush.rivet(x, face.bottom() - border * 0.7, 2.2);
}

void paintBar(const Layer& layer) {
    const Box shape = layer.box.rounded(layer.line.number("radius", layer.box.height * 0.35));
    const Colour colour = layer.colour("green");
    layer.brush.fill(shape, {{0, colour.lighter(0.3)}, {0.5, colour}, {1, colour.darker(0.28)}});
    // Bars lower than 10 stay plain, and the stripes' pitch grows with the height, so bars of
    // different sizes keep the same pattern.
    if (shape.height >= 10) layer.brush.stripes(shape, shape.height * 1.1, kWhite.faded(0.1));
    gloss(layer.brush, shape);
}

void paintTrough(const Layer& layer) {
    const Box shape = layer.box.rounded(layer.line.number("radius", layer.box.height * 0.38));
    const Colour colour = layer.colour("night");
    layer.brush.fill(shape, {{0, colour.darker(0.35)}, {1, colour.lighter(0.1)}});
    if (shape.height >= 12) layer.brush.rim(shape, 1.8, {{0, kWhite.faded(0.12)}, {1, kWhite.faded(0.45)}});
    // Covers the outer 1 point of the light rim, which is 1.8 wide, so 0.8 of light remains inside
    // the dark edge. The order of the two rims matters.
    layer.brush.rim(shape, 1, {{0, kInk}});
}

void paintRibbon(const Layer& layer) {
    const Brush& brush = layer.brush;
    const Colour colour = layer.colour("red");
    const Box box = layer.box.inset(1);
    const double tail = box.height * 0.55, top = box.y + box.height * 0.24;
    // The sign of the second value mirrors the same outline for the right end. With a box 40 high
    // a tail reaches 35.2 inwards with its notch at 11, and the slab painted later begins at 22
    // and hides the inner part.
    for (const auto& [x, inwards] : {std::pair{box.x, tail}, {box.right(), -tail}}) {
        cairo_move_to(brush, x, top);
        cairo_line_to(brush, x + inwards * 1.6, top);
        cairo_line_to(brush, x + inwards * 1.6, box.bottom());
        cairo_line_to(brush, x, box.bottom());
        cairo_line_to(brush, x + inwards * 0.5, (top + box.bottom()) / 2);
        cairo_close_path(brush);
    }
    brush.use(top, box.bottom(), {{0, colour.darker(0.15)}, {1, colour.darker(0.45)}});
    // Keeps the path for the outline that is stroked below.
    cairo_fill_preserve(brush);
    brush.use(colour.darker(0.9));
    cairo_set_line_width(brush, 1.4);
    cairo_set_line_join(brush, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(brush);
    const Box face = slab(brush, box.inset(tail, 0, tail, box.height * 0.16).rounded(4), colour, 1.5, 0.3);
    gloss(brush, face);
    label(layer, face, layer.caption(2), colour);
}

void paintBubble(const Layer& layer) {
    const Brush& brush = layer.brush;
    const Colour colour = layer.colour("paper");
    const double tail = layer.line.number("tail", 8);
    const Box all = layer.box.inset(1.5), body = all.inset(0, 0, 0, tail).rounded(layer.line.number("radius", 10));
    // Body and pointer form a single path and run in the same direction, so the strip of 1 point
    // where they overlap is filled and not cancelled out.
    brush.trace(body);
    cairo_move_to(brush, body.midX() + tail, body.bottom() - 1);
    cairo_line_to(brush, body.midX(), all.bottom());
    cairo_line_to(brush, body.midX() - tail, body.bottom() - 1);
    brush.use(colour.darker(0.92));
    cairo_set_line_width(brush, 2.8);
    cairo_set_line_join(brush, CAIRO_LINE_JOIN_ROUND);
    // Stroking before filling lets the fill cover the inner half of the line, including the body's
    // edge across the pointer. What remains is an outline 1.4 wide around both, within the 1.5
    // that the box was inset.
    cairo_stroke_preserve(brush);
    brush.use(all.y, all.bottom(), {{0, colour.lighter(0.4)}, {0.6, colour}, {1, colour.darker(0.2)}});
    cairo_fill(brush);
    // The light fades out at 80 percent of the height, so no bright line crosses the root of the
    // pointer.
    brush.rim(body, 1.2, {{0, kWhite.faded(0.8)}, {0.8, kWhite.faded(0)}});
}

void paintText(const Layer& layer) {
    const Line& line = layer.line;
    const std::string edge = line.text("edge", "ink"), align = line.text("align", "centre");
    // The font size defaults to the height of the box. An edge of none becomes a fully transparent
    // ink, so the lettering needs no special case.
    const Lettering letters{line.number("font", layer.box.height), layer.named(line.text("colour", "white")),
                            edge == "none" ? kInk.faded(0) : layer.named(edge)};
    letters.drawIn(layer.brush, line.word(1), layer.box, align == "left" ? 0 : align == "right" ? 1 : 0.5);
}

void paintIcon(const Layer& layer) {
    const Line& line = layer.line;
    layer.drawIcon(line.word(1), layer.box, layer.named(line.text("colour", "white")), line.number("plain", 0));
}

void paintModel(const Layer& layer) {
    const Line& line = layer.line;
    const Box& box = layer.box;
    // The portrait is rendered at the image's pixel size and then placed in design points, which
    // keeps it sharp at any scale.
    const Image portrait =
        models::renderPortrait(*layer.kit.models, line.word(1), line.number("level", 1), box.width * layer.image.scale,
                               box.height * layer.image.scale, line.number("bust", 0));
    drawImage(layer.brush, portrait, box.x, box.y, box.width, box.height);
}

void paintFill(const Layer& layer) {
    const Colour top = layer.colour("white"),
                 bottom = layer.line.words.size() > 2 ? layer.named(layer.line.word(2)) : top;
    layer.brush.fill(layer.box.rounded(layer.line.number("radius", 0)), {{0, top}, {1, bottom}});
}

void paintFrame(const Layer& layer) {
    const Colour colour = layer.colour("gold");
    layer.brush.rim(layer.box.rounded(layer.line.number("radius", 8)), layer.line.number("width", 3),
                    {{0, colour.lighter(0.4)}, {0.5, colour}, {1, colour.darker(0.2)}});
}

void paintGlow(const Layer& layer) {
    const Colour colour = layer.colour("white");
    layer.brush.radiate(layer.box,
                        {{0, colour}, {0.35, colour.faded(0.7)}, {0.7, colour.faded(0.22)}, {1, colour.faded(0)}});
}

// Every second sector is a ray: with 14 of them a step is about 12.9 degrees, and rays and gaps
// are equally wide. The sectors reach beyond the corners of the box, and they serve only as a clip
// through which the glow is painted.
void paintRays(const Layer& layer) {
    const Box& box = layer.box;
    const int count = layer.line.number("count", 14);
    const double step = std::numbers::pi / count;
    for (int i = 0; i < count; ++i) {
        cairo_move_to(layer.brush, box.midX(), box.midY());
        cairo_arc(layer.brush, box.midX(), box.midY(), box.width + box.height, 2 * i * step, (2 * i + 1) * step);
    }
    cairo_clip(layer.brush);
    paintGlow(layer);
}

void paintStripes(const Layer& layer) {
    layer.brush.stripes(layer.box.rounded(layer.line.number("radius", 0)), layer.line.number("pitch", 14),
                        layer.colour("ink"));
}

// A fill named in the palette becomes a reference to a gradient, which the drawing code defines
// when it finds that reference. Strokes and other fills become flat hex colours, and none passes
// through unchanged. Coordinates in the path are design points from the corner of the box.
void paintPath(const Layer& layer) {
    const Line& line = layer.line;
    const auto paint = [&](const std::string& name) { return name == "none" ? name : layer.named(name).hex(); };
    const std::string fill = line.text("fill", "none");
    drawSvg(layer.brush,
            fmt::format(R"(<path d="{}" fill="{}" stroke="{}" stroke-width="{}"/>)", line.word(1),
                        layer.kit.palette.colours().contains(fill) ? "url(#" + fill + ")" : paint(fill),
                        paint(line.text("stroke", "ink")), line.number("width", 1.5)),
            layer.box, layer.kit.palette, line);
}

constexpr Component kComponents[] = {
    {"window", "colour body header border radius", paintWindow},
    {"plate", "radius rivets", paintPlate},
    {"inset", "radius", paintInset},
    {"button", "icon font radius", paintButton},
    {"badge", "icon font radius ring", paintBadge},
    {"tab", "icon font colour selected", paintTab},
    {"ribbon", "icon font", paintRibbon},
    {"bubble", "tail radius", paintBubble},
    {"bar", "radius", paintBar},
    {"trough", "radius", paintTrough},
    {"text", "font colour edge align", paintText},
    {"icon", "colour plain", paintIcon},
    {"model", "level bust", paintModel},
    {"fill", "radius", paintFill},
    {"frame", "radius width", paintFrame},
    {"glow", "", paintGlow},
    {"rays", "count", paintRays},
    {"stripes", "pitch radius", paintStripes},
    {"path", "fill stroke width", paintPath},
    {"group", "", [](const Layer&) {}},
};

}  // namespace

// The search result is used without another check, so this relies on fail not returning for an
// unknown name.
const Component& findComponent(const Line& line) {
    const auto found = std::ranges::find(kComponents, line.word(0), &Component::name);
    if (found == std::end(kComponents)) line.fail("there is no component '" + line.word(0) + "'");
    return *found;
}

}  // namespace pack
