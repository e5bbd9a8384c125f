/*
 * Breaks text into lines, measures it and draws it glyph by glyph. A change of text, alignment,
 * font size or box runs layOut, which sets the node's size from the measured lines or the box;
 * indent reads that size, so it is right only after setSize. A system label keeps its characters
 * and looks up glyphs while drawing, because their pixel size depends on the scale on screen. A
 * bitmap label stores finished quads with the indent already added.
 */
#include "scene/Label.h"

#include <algorithm>
#include <cmath>

#include "core/Text.h"
#include "render/Renderer.h"
#include "text/BitmapFont.h"
#include "text/Font.h"

namespace engine {
namespace {

/// The pieces between line feeds, empty ones too. An empty text has none.
std::vector<std::string_view> paragraphs(std::string_view text) {
    std::vector<std::string_view> result;
    // The loop also runs with start at the very end, so "a\n" gives "a" and an empty piece, which
    // becomes a blank last line.
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// From 0x2E80 up, which takes in Chinese, no character counts as part of a word, so a line may
// break between two of them.
bool isWordCharacter(char32_t c) { return c > ' ' && c < 0x2E80; }

/// A line does not begin with one of these. Chinese text is often punctuated in ASCII, as in "帐号为:abc,密码".
bool clingsToPrevious(char32_t c) {
    return std::u32string_view(U" ，。、！？：；）》”,.:;!?)]}%").find(c) != std::u32string_view::npos;
}

// In "ab cd" the space clings to "ab", so the only break is after it, before "cd".
bool canBreakBetween(char32_t before, char32_t after) {
    return !clingsToPrevious(after) && !(isWordCharacter(before) && isWordCharacter(after));
}

}  // namespace

// ---- Label ----

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    layOut();
}

void Label::setAlign(Align align) {
    align_ = align;
    // A bitmap label has the old indent in its quads, so it must be laid out again.
    layOut();
}

float Label::indent(float lineWidth) const {
    // In a label 100 wide, a line of 60 starts at 20 when centred and at 40 when set right. A line
    // wider than the label gets a negative start.
    return align_ == Align::Left ? 0 : (width() - lineWidth) / (align_ == Align::Center ? 2 : 1);
}

void Label::applyFlip(Renderer& renderer) const {
    // Maps x to width - x. Node::visit puts the transform back after draw.
    if (flipX_) renderer.setTransform(renderer.transform() * Transform{-1, 0, 0, 1, width(), 0});
}

// ---- SystemLabel ----

SystemLabel* SystemLabel::create(std::string text, float fontSize, Size box, Align align) {
    // The text comes last, so that it is broken into lines once, with box and alignment already
    // known.
    auto* label = create({}, fontSize);
    label->setBox(box);
    label->setAlign(align);
    label->setText(std::move(text));
    return label;
}

SystemLabel::SystemLabel(std::string text, float fontSize) : fontSize_(fontSize) { setText(std::move(text)); }

void SystemLabel::setFontSize(float size) {
    fontSize_ = size;
    layOut();
}

void SystemLabel::setBox(Size box) {
    box_ = box;
    layOut();
}

void SystemLabel::layOut() {
    lines_.clear();
    for (const std::string_view paragraph : paragraphs(text())) addParagraph(paragraph);

    float widest = 0;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    setSize({box_.width > 0 ? box_.width : widest,
             box_.height > 0 ? box_.height : lines_.size() * Font::lineHeight(fontSize_)});
}

// Fills lines greedily. breakAt counts the characters before the last permitted break, and 0 means
// there is none yet. With characters 10 wide and a box of 50, "ab cdef" overflows at "e"; the
// break noted at 3 gives "ab " and carries "cd" over.
void SystemLabel::addParagraph(std::string_view paragraph) {
    Line line;
    size_t breakAt = 0;
    float widthAtBreak = 0;
    while (!paragraph.empty()) {
        const char32_t character = takeCharacter(paragraph);
        if (character < ' ') continue;
        const float advance = Font::advance(character, fontSize_);

        if (!line.characters.empty() && canBreakBetween(line.characters.back(), character)) {
            breakAt = line.characters.size();
            widthAtBreak = line.width;
        }
        // A space never wraps but hangs over the edge. The first character of a line is always
        // taken, so a box narrower than one character still makes progress. The small slack keeps
        // rounding in the sum from wrapping a line that just fits.
        if (box_.width > 0 && !line.characters.empty() && character != ' ' &&
            line.width + advance > box_.width + 0.01f) {
            if (breakAt == 0) {  // one word fills the line
                breakAt = line.characters.size();
                widthAtBreak = line.width;
            }
            lines_.push_back({line.characters.substr(0, breakAt), widthAtBreak});
            // breakAt counted within the old line, so it starts again at 0.
            line = {line.characters.substr(std::exchange(breakAt, 0)), line.width - widthAtBreak};
        }
        line.characters += character;
        line.width += advance;
    }
    // Runs for an empty paragraph too, which thus keeps its line height.
    lines_.push_back(std::move(line));
}

void SystemLabel::draw(Renderer& renderer) {
    if (lines_.empty() || opacity() == 0) return;
    const float scale = std::hypot(renderer.transform().c, renderer.transform().d);
    // Two draws in a row must agree on the scale before glyphs are rendered for it; during a zoom
    // the glyphs of the last settled scale are stretched.
    if (std::exchange(lastScale_, scale) == scale && scale > 0.1f) settledScale_ = scale;

    applyFlip(renderer);
    if (outline_.a > 0) drawLines(renderer, true);
    drawLines(renderer, false);
}

void SystemLabel::drawLines(Renderer& renderer, bool outline) const {
    const Vec2 density = renderer.pixelsPerPoint();
    const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize_ * density.y * settledScale_)), 4, 160);
    // Divides by the clamped size, so text keeps its size in points even where the clamp applies.
    // A font size of 16 at density 2 and scale 1 gives 32 pixels, half a point each.
    const float pointsPerPixel = fontSize_ / pixelSize;
    const int outlinePixels = outline ? std::max(1, (pixelSize + 4) / 12) : 0;
    // The rim fades with the label but does not take its tint.
    const Color color = outline ? outline_ * kWhite.withAlpha(opacity()) : drawColor();

    // Upright glyphs are moved onto whole pixels, which keeps them sharp.
    const Transform& toWindow = renderer.transform();
    const bool upright = toWindow.b == 0 && toWindow.c == 0 && toWindow.a != 0 && toWindow.d != 0;
    // Rounds in window pixels and divides the shift by the scale to bring it back to local space.
    // At density 2, a window x of 10.3 goes to 10.5, which is 0.1 local at scale 2.
    const auto snapped = [&](Vec2 local) {
        if (!upright) return local;
        const Vec2 at = toWindow.apply(local);
        return local + Vec2((std::round(at.x * density.x) / density.x - at.x) / toWindow.a,
                            (std::round(at.y * density.y) / density.y - at.y) / toWindow.d);
    };

    const float lineHeight = Font::lineHeight(fontSize_);
    float top = height();
    for (const Line& line : lines_) {
        Vec2 pen{indent(line.width), top - Font::ascent(fontSize_)};
        top -= lineHeight;
        // top is already the line's lower edge here, and a line that is skipped has still moved
        // the next one down.
        if (!renderer.canSee({pen.x, top, line.width, lineHeight})) continue;
        for (const char32_t character : line.characters) {
            const Font::Glyph glyph = Font::glyph(character, pixelSize, outlinePixels);
            if (glyph.texture) {
                const Rect where{snapped(pen) + glyph.bearing * pointsPerPixel, glyph.pixels.size() * pointsPerPixel};
                renderer.drawQuad(glyph.texture, where, glyph.pixels, color);
            }
            // Advances by the unrounded width, so snapping errors do not add up along the line.
            pen.x += Font::advance(character, fontSize_);
        }
    }
}

// ---- BitmapLabel ----

BitmapLabel::BitmapLabel(std::string text, const std::string& fontPath) : font_(BitmapFont::load(fontPath)) {
    setText(std::move(text));
}

// Works in two passes: the indent depends on the widest line, which is known only when all are
// measured. The first pass places each line from x = 0 and notes where its quads end; the second
// shifts them.
void BitmapLabel::layOut() {
    struct Line {
        size_t end;
        float width;
    };
    std::vector<Line> lines;
    const auto texts = paragraphs(text());
    quads_.clear();

    const float height = texts.size() * font_.lineHeight();
    float widest = 0;
    for (std::string_view rest : texts) {
        Vec2 pen{0, height - (lines.size() + 1) * font_.lineHeight()};
        while (!rest.empty()) {
            const BitmapFont::Glyph* glyph = font_.glyph(takeCharacter(rest));
            if (!glyph) continue;
            quads_.push_back({{pen + glyph->box.origin(), glyph->box.size()}, glyph->pixels});
            pen.x += glyph->advance;
        }
        lines.push_back({quads_.size(), pen.x});
        widest = std::max(widest, pen.x);
    }
    setSize({widest, height});

    size_t i = 0;
    for (const Line& line : lines) {
        for (; i < line.end; ++i) quads_[i].where.x += indent(line.width);
    }
}

void BitmapLabel::draw(Renderer& renderer) {
    if (opacity() == 0) return;
    applyFlip(renderer);
    for (const Quad& quad : quads_) renderer.drawQuad(font_.texture(), quad.where, quad.pixels, drawColor());
}

}  // namespace engine
