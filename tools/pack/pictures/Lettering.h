#pragma once

#include <string>

#include "pictures/Brush.h"

namespace pack {

/// The game's heavy, outlined letters, Chinese and Latin alike.
struct Lettering {
    double size = 18;
    Colour colour = kWhite;
    Colour edge = kInk;  ///< fully transparent for plain letters

    double edgeWidth() const { return edge.alpha > 0 ? 0.55 + size * 0.055 : 0; }
    double widthOf(const std::u32string& text) const;
    /// From `x` rightwards, centred on `midY`.
    void draw(const Brush& brush, const std::u32string& text, double x, double midY) const;
    /// Shrinks until it fits. `align` runs from 0 (left) to 1; "\n" breaks a line.
    void drawIn(const Brush& brush, const std::string& text, const Box& box, double align = 0.5) const;
};

std::u32string decodeUtf8(const std::string& text);

}  // namespace pack
