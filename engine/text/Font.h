#pragma once

#include <string_view>

#include "core/Geometry.h"

namespace engine {
class Texture;
}

/// The one system font, which stands for every font name. Measures are in the unit of `size`, scale linearly with it
/// and need no drawing surface.
namespace engine::Font {

float advance(char32_t character, float size);
float width(std::string_view line, float size);
float ascent(float size);
float lineHeight(float size);

/// A white glyph in the shared cache, valid for the current frame.
struct Glyph {
    Texture* texture = nullptr;  // none for a blank
    Rect pixels;                 // within the texture, from its top left
    Vec2 bearing;                // from the pen on the baseline to the glyph's lower left corner, in pixels
};

/// With `outlinePixels` above 0, the glyph fattened by that much, to be drawn under the plain one.
Glyph glyph(char32_t character, int pixelSize, int outlinePixels = 0);

}  // namespace engine::Font
