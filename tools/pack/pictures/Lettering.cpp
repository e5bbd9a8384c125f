/*
 * Draws thickened, edged text by turning a font's glyph outlines into Cairo paths.
 * Lettering::drawIn splits the text into lines, settles on one size for all of them and places
 * each; draw then paints a line's edge and its face through paintLetters. Measuring and painting
 * both step by advanceOf, so alignment relies on that one function.
 */
#include "pictures/Lettering.h"

#include <fmt/core.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <bit>

namespace pack {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// All in ems.
constexpr double kMiddleAboveBaseline = 0.35, kLinePitch = 1.25;

/// FreeType's faces are not to be shared between threads, so each thread opens its own.
class Typeface {
public:
    Typeface() {
        if (FT_Init_FreeType(&library_) || FT_New_Face(library_, kFontFile, 0, &face_))
            throw Error({kFontFile}, "cannot be read");
    }
    // Releasing the library also frees the face that was opened from it.
    ~Typeface() { FT_Done_FreeType(library_); }

    double advance(char32_t code) { return double(load(code)->advance.x) / face_->units_per_EM; }

    // Only adds to the current path; the caller fills and strokes it. Font units have y pointing
    // up, hence the negative scale. The matrix is restored before any stroke, so line widths count
    // in the caller's units.
    void trace(cairo_t* cairo, char32_t code, double x, double baseline, double size) {
        cairo_save(cairo);
        cairo_translate(cairo, x, baseline);
        cairo_scale(cairo, size / face_->units_per_EM, -size / face_->units_per_EM);
        const FT_Outline_Funcs steps{moveTo, lineTo, conicTo, cubicTo};
        FT_Outline_Decompose(&load(code)->outline, &steps, cairo);
        cairo_close_path(cairo);
        cairo_restore(cairo);
    }

private:
    using Point = const FT_Vector*;

    // Index 0 means that the font lacks the character, which fails here instead of drawing a
    // placeholder. The next load overwrites the returned slot.
    FT_GlyphSlot load(char32_t code) {
        if (!FT_Get_Char_Index(face_, code) || FT_Load_Char(face_, code, FT_LOAD_NO_SCALE))
            throw std::runtime_error(fmt::format("the typeface lacks U+{:04X}", uint32_t(code)));
        return face_->glyph;
    }

    // Closes the contour before this one, which does nothing at the first; `trace` closes the
    // last.
    static int moveTo(Point to, void* cairo) {
        cairo_close_path(static_cast<cairo_t*>(cairo));
        cairo_move_to(static_cast<cairo_t*>(cairo), to->x, to->y);
        return 0;
    }
    static int lineTo(Point to, void* cairo) {
        cairo_line_to(static_cast<cairo_t*>(cairo), to->x, to->y);
        return 0;
    }
    // Cairo has only cubic curves, so each new control point lies two thirds of the way from an
    // end to the old one: from 0 by way of 3 to 6 gives 2 and 4.
    static int conicTo(Point control, Point to, void* cairo) {
        double x, y;
        cairo_get_current_point(static_cast<cairo_t*>(cairo), &x, &y);
        cairo_curve_to(static_cast<cairo_t*>(cairo), (x + 2 * control->x) / 3, (y + 2 * control->y) / 3,
                       (to->x + 2 * control->x) / 3.0, (to->y + 2 * control->y) / 3.0, to->x, to->y);
        return 0;
    }
    static int cubicTo(Point first, Point second, Point to, void* cairo) {
        cairo_curve_to(static_cast<cairo_t*>(cairo), first->x, first->y, second->x, second->y, to->x, to->y);
        return 0;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

Typeface& typeface() {
    thread_local Typeface face;
    return face;
}

/// How much a letter's strokes are thickened, in ems. Chinese characters have less room between theirs.
double weightOf(char32_t code) { return code < 0x2000 ? 0.085 : 0.042; }

double advanceOf(char32_t code, const Lettering& style) {
    return (typeface().advance(code) + weightOf(code) * 0.7) * style.size + style.edgeWidth() * 0.35;
}

// The caller sets the colour beforehand. A stroke straddles the outline, so growing by `grow` on
// each side takes twice that in line width.
void paintLetters(cairo_t* cairo, const Lettering& style, const std::u32string& text, double x, double midY,
                  double grow) {
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    for (const char32_t code : text) {
        const double advance = advanceOf(code, style), bearing = (advance - typeface().advance(code) * style.size) / 2;
        typeface().trace(cairo, code, x + bearing, midY + kMiddleAboveBaseline * style.size, style.size);
        cairo_set_line_width(cairo, weightOf(code) * style.size + 2 * grow);
        cairo_fill_preserve(cairo);
        cairo_stroke(cairo);
        x += advance;
    }
}

std::vector<std::u32string> linesOf(std::string text) {
    for (size_t at; (at = text.find("\\n")) != text.npos;) text.replace(at, 2, "\n");
    std::vector<std::u32string> lines;
    for (const auto& line : split(text, '\n')) lines.push_back(decodeUtf8(line));
    return lines;
}

}  // namespace

double Lettering::widthOf(const std::u32string& text) const {
    double width = 0;
    for (const char32_t code : text) width += advanceOf(code, *this);
    return width;
}

void Lettering::draw(const Brush& brush, const std::u32string& text, double x, double midY) const {
    if (edge.alpha > 0) {
        brush.use(edge);
        // At size 20 the copies lie 0, 0.7 and 1.4 lower, which makes the edge thicker below. The
        // whole edge is painted before the faces, or it would cover the faces of neighbouring
        // letters.
        for (const double drop : {0.0, 0.035, 0.07})
            paintLetters(brush, *this, text, x, midY + drop * size, edgeWidth());
    }
    // Without an edge its alpha is 0, so all three stops equal `colour` and the letters come out
    // flat.
    brush.use(midY - size / 2, midY + size / 2,
              {{0, colour.lighter(edge.alpha * 0.55)}, {0.55, colour}, {1, colour.darker(edge.alpha * 0.15)}});
    paintLetters(brush, *this, text, x, midY, 0);
}

void Lettering::drawIn(const Brush& brush, const std::string& text, const Box& box, double align) const {
    const auto lines = linesOf(text);
    Lettering fitted = *this;
    // Two lines in a box 50 high allow at most size 20. The loop then shrinks the size for each
    // line that is too wide; an empty line has width 0, and the infinite quotient leaves the size
    // alone.
    fitted.size = std::min(size, box.height / (kLinePitch * lines.size()));
    for (const auto& line : lines)
        fitted.size *= std::min(1.0, (box.width - 2 * fitted.edgeWidth()) / fitted.widthOf(line));

    const double pitch = kLinePitch * fitted.size, margin = fitted.edgeWidth();
    // Starts half a pitch above the middle for each line after the first, and a little higher
    // still because the edge hangs lower than the letters.
    double midY = box.midY() - pitch * (lines.size() - 1.0) / 2 - margin * 0.3;
    for (const auto& line : lines) {
        fitted.draw(brush, line, box.x + margin + (box.width - 2 * margin - fitted.widthOf(line)) * align, midY);
        midY += pitch;
    }
}

// Expects well-formed UTF-8. The leading ones of a byte tell its kind: exactly one marks a
// continuation, which adds six bits to the last code; otherwise a new code starts from the bits
// after the mark. C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string codes;
    for (const unsigned char byte : text) {
        const int leadingOnes = std::countl_one(byte);
        if (leadingOnes == 1 && !codes.empty()) {
            codes.back() = codes.back() << 6 | (byte & 0x3f);
        } else {
            codes += byte & 0x7f >> leadingOnes;
        }
    }
    return codes;
}

}  // namespace pack
