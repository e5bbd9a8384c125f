/*
 * Measures and rasterises characters with FreeType for the free functions at the end, which go
 * through one shared Face. Advances are cached per character as fractions of the font size and
 * multiplied by the size on request. Bitmaps are cached per character, pixel size and outline
 * width, with their pixels stored in GlyphSheets. When the sheets are full, the next glyph request
 * empties the bitmap cache and starts again, while the advances stay.
 */
#include "text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_STROKER_H

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "core/Log.h"
#include "core/Text.h"
#include "text/GlyphSheets.h"

namespace engine::Font {
namespace {

constexpr int kLargestPixelSize = 400, kWidestOutline = 32;
constexpr int kSubpixels = 64;

/// The font file, with measures as fractions of the font size. Without the file every character is a blank. A
/// character that it lacks, such as an emoji in a clan's name, is taken from the fallback font where that has it.
class Face {
public:
    Face() {
        const char* chosen = std::getenv("VANTREL_FONT");
        const char* path = chosen ? chosen : VANTREL_SYSTEM_FONT;
        if (FT_Init_FreeType(&library_) || FT_Stroker_New(library_, &stroker_) ||
            FT_New_Face(library_, path, 0, &face_)) {
            logWarning("Cannot read the font {}; text will not show. VANTREL_FONT can name another.", path);
            // With no main face, faceFor returns null for everything, so advances are 0, glyphs
            // are blank, and ascent and lineHeight keep their initial 1.
            face_ = nullptr;
            return;
        }
        if (FT_New_Face(library_, VANTREL_FALLBACK_FONT, 0, &fallback_)) fallback_ = nullptr;
        ascent = inEms(face_, face_->ascender);
        lineHeight = inEms(face_, face_->height);
    }

    float advance(char32_t character) {
        auto [known, isNew] = advances_.try_emplace(character, 0);
        FT_Fixed units = 0;
        // FT_LOAD_NO_SCALE yields font units, which makes one entry serve every size: 1024 units
        // in a face of 2048 per em give 0.5, or 10 at size 20. A failure stays cached as 0.
        if (FT_Face face = faceFor(character);
            isNew && face && !FT_Get_Advance(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_SCALE, &units)) {
            known->second = inEms(face, units);
        }
        return known->second;
    }

    Glyph glyph(char32_t character, int pixelSize, int outlinePixels) {
        // Both must go together, because the cached glyphs point into the textures of these
        // sheets.
        if (sheets_.isFull()) {
            glyphs_.clear();
            sheets_ = {};
        }
        // The character fills the upper 32 bits, the pixel size starts at bit 8 and the outline
        // takes the lowest 8. The limits applied by the free function keep the fields apart: size
        // 20 with outline 2 gives 20 * 256 + 2 = 5122 in the lower half.
        auto [known, isNew] = glyphs_.try_emplace(uint64_t{character} << 32 | pixelSize << 8 | outlinePixels);
        if (FT_Face face = faceFor(character); isNew && face) {
            known->second = render(face, character, pixelSize, outlinePixels);
        }
        return known->second;
    }

    float ascent = 1, lineHeight = 1;

private:
    /// None for a blank; the main font also for what neither font has, so that it shows as the main font's box.
    FT_Face faceFor(char32_t character) const {
        if (!face_ || character < U' ') return nullptr;
        // FreeType answers index 0 for a character that a face lacks.
        if (fallback_ && !FT_Get_Char_Index(face_, character) && FT_Get_Char_Index(fallback_, character))
            return fallback_;
        return face_;
    }

    static float inEms(FT_Face face, long units) { return static_cast<float>(units) / face->units_per_EM; }

    Glyph render(FT_Face face, char32_t character, int pixelSize, int outlinePixels) {
        // FT_Get_Glyph makes a copy that is separate from the face's glyph slot, so it has to be
        // released here.
        FT_Glyph shape = nullptr;
        if (FT_Set_Pixel_Sizes(face, 0, pixelSize) ||
            FT_Load_Char(face, character, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) ||
            FT_Get_Glyph(face->glyph, &shape)) {
            return {};
        }
        if (outlinePixels > 0) {
            // The stroker's radius is in 1/64 pixel.
            FT_Stroker_Set(stroker_, outlinePixels * kSubpixels, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                           0);
            // Takes the outer border only, which covers the original shape too once it is filled.
            // The last argument frees the old outline.
            FT_Glyph_StrokeBorder(&shape, stroker_, false, true);
        }
        Glyph glyph;
        // On success shape is replaced by the bitmap glyph, and only then is the cast below valid.
        // In both cases shape holds one glyph for FT_Done_Glyph to free.
        if (!FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true)) {
            const auto& drawn = *reinterpret_cast<FT_BitmapGlyph>(shape);
            const int width = static_cast<int>(drawn.bitmap.width), height = static_cast<int>(drawn.bitmap.rows);
            glyph = sheets_.add(drawn.bitmap.buffer, width, height, drawn.bitmap.pitch);
            // FreeType gives the height of the top row above the baseline: a top of 15 with 20
            // rows puts the lower edge at -5. Adding keeps the margin offset that the sheet has
            // set.
            glyph.bearing += Vec2(drawn.left, drawn.top - height);
        }
        FT_Done_Glyph(shape);
        return glyph;
    }

    FT_Library library_ = nullptr;
    FT_Stroker stroker_ = nullptr;
    FT_Face face_ = nullptr, fallback_ = nullptr;
    std::unordered_map<char32_t, float> advances_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    GlyphSheets sheets_;
};

Face& face() { return immortal<Face>(); }

}  // namespace

float advance(char32_t character, float size) { return face().advance(character) * size; }

float width(std::string_view line, float size) {
    float total = 0;
    while (!line.empty()) total += advance(takeCharacter(line), size);
    return total;
}

float ascent(float size) { return face().ascent * size; }

float lineHeight(float size) { return face().lineHeight * size; }

Glyph glyph(char32_t character, int pixelSize, int outlinePixels) {
    // A request beyond the limits gets the glyph at the nearest one, so 500 pixels come back as
    // 400.
    return face().glyph(character, std::clamp(pixelSize, 1, kLargestPixelSize),
                        std::clamp(outlinePixels, 0, kWidestOutline));
}

}  // namespace engine::Font
