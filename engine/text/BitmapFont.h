#pragma once

#include <string>
#include <unordered_map>

#include "core/Geometry.h"
#include "core/Object.h"

namespace engine {

class Texture;

/// Ready-drawn glyphs on one picture. The file has a line `font texture= scale= lineHeight=` and for each character a
/// line `glyph code= x= y= width= height= left= top= advance=`, all in pixels.
class BitmapFont {
public:
    struct Glyph {
        Rect pixels;
        Rect box;  // in points, from the pen at the bottom of the line
        float advance = 0;
    };

    /// Read once and kept. A font that cannot be read has no glyphs.
    static const BitmapFont& load(const std::string& path);

    /// Null for a character that the font lacks.
    const Glyph* glyph(char32_t character) const;
    Texture* texture() const { return texture_; }
    float lineHeight() const { return lineHeight_; }

private:
    void read(const std::string& path);

    Ref<Texture> texture_;
    float lineHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace engine
