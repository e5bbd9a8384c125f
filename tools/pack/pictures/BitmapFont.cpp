/*
 * Draws each character of a font line into a scratch cell, crops it to its ink and packs the crops
 * left to right in rows of one texture. The texture has a fixed width and grows downwards as
 * glyphs arrive, while a text table records where each glyph lies and how far its ink stands from
 * the pen. Both go to the output under the same path after the last glyph.
 */
#include "pictures/BitmapFont.h"

#include <fmt/core.h>

#include <cmath>
#include <set>

#include "core/Files.h"
#include "pictures/Lettering.h"

namespace pack {
namespace {

constexpr int kTextureWidth = 512, kGap = 2;
constexpr double kLineHeight = 1.25;  // ems

std::set<char32_t> charactersOf(const Line& font) {
    std::set<char32_t> codes;
    for (char32_t code = ' '; code <= '~'; ++code) codes.insert(code);
    for (const Line& letters : font.children) {
        for (const char32_t code : decodeUtf8(letters.word(1))) codes.insert(code);
    }
    return codes;
}

}  // namespace

void drawBitmapFont(const Line& line, const Palette& palette, int scale, Output& output) {
    line.allow("size colour edge");
    const std::string& path = line.word(1);
    const Lettering style{line.number("size"), palette.find(line.text("colour", "white"), line),
                          palette.find(line.text("edge", "ink"), line)};
    const int lineHeight = std::lround(style.size * kLineHeight) * scale, margin = lineHeight / 2;
    std::string table = fmt::format("font texture={}.png scale={} lineHeight={}\n", fileName(path), scale, lineHeight);

    Image texture(kTextureWidth, 0, scale);
    int x = kGap, y = kGap;
    for (const char32_t code : charactersOf(line)) {
        Image cell(lineHeight + 2 * margin, lineHeight + 2 * margin);
        const Canvas canvas(cell);
        cairo_translate(canvas, margin, margin + lineHeight / 2.0);
        cairo_scale(canvas, scale, scale);
        style.draw(Brush(canvas), {code}, 0, 0);

        const PixelRect ink = cell.visibleBounds();
        // A new row starts below everything placed so far, and the texture's height already
        // includes the gap. With x at 480, a glyph 40 wide would need 522 of the 512 pixels, so it
        // moves down.
        if (x + ink.width + kGap > kTextureWidth) x = kGap, y = texture.height;
        texture.height = std::max(texture.height, y + ink.height + kGap);
        // The rows keep their places when the pixels grow, because the width never changes.
        texture.pixels.resize(size_t(texture.width) * texture.height);
        texture.paste(cell.cropped(ink), x, y);
        table += fmt::format("glyph code={} x={} y={} width={} height={} left={} top={} advance={}\n", uint32_t(code),
                             x, y, ink.width, ink.height, ink.x - margin, ink.y - margin,
                             std::lround(style.widthOf({code}) * scale));
        x += ink.width + kGap;
    }
    output.addPicture(path + ".png", texture);
    output.addFile(path + ".fnt", table);
}

}  // namespace pack
