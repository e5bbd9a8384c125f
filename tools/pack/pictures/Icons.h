#pragma once

#include <map>
#include <string>

#include "pictures/Brush.h"

namespace pack {

/// The `<symbol id="NAME">` elements of the SVG files in a folder. A symbol is 64 units square unless it has a
/// viewBox. Its shapes are outlined in ink, and every colour of the palette is there as a lit gradient: `url(#gold)`.
/// `url(#main)` is the colour that the user of the icon asks for.
class Icons {
public:
    explicit Icons(const std::string& folder);

    /// The symbol and those that it uses.
    std::string sourceOf(const std::string& name, const Line& user) const;
    /// As large as fits into the box.
    void draw(cairo_t* cairo, const std::string& name, const Box& box, const Colour& main, const Palette& palette,
              const Line& user) const;

private:
    struct Symbol {
        Location where;
        std::string text;
    };

    void readSymbols(const std::string& path);

    std::map<std::string, Symbol> symbols_;
};

/// Draws SVG elements, with the same gradients and outline as icons have, in the box's own points.
void drawSvg(cairo_t* cairo, const std::string& elements, const Box& box, const Palette& palette, const Line& user);

}  // namespace pack
