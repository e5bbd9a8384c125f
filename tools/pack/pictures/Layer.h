#pragma once

#include <string>

#include "core/Image.h"
#include "pictures/Brush.h"
#include "pictures/Icons.h"

namespace pack {

namespace models {
class Library;
}

/// What all pictures are drawn from.
struct Kit {
    Palette palette;
    Icons icons;
    std::shared_ptr<const models::Library> models;
};

enum class State { Normal, Pressed, Disabled };

/// One line of a picture while it is being painted: a component, and the box that it fills.
struct Layer {
    const Kit& kit;
    const Line& line;
    State state;
    Image& image;  ///< of this layer alone
    Brush brush;
    Box box;

    Colour named(const std::string& name) const { return kit.palette.find(name, line); }
    /// The word after the component's name.
    Colour colour(const char* fallback) const { return named(line.words.size() > 1 ? line.words[1] : fallback); }
    std::string caption(size_t index) const { return line.words.size() > index ? line.words[index] : ""; }
    /// The box less a margin for the shadow, with the corners that the line asks for.
    Box shape(double margin, double radius) const {
        return box.inset(margin / 2, margin / 4, margin / 2, margin).rounded(line.number("radius", radius));
    }
    /// Blends in an image that lies over the whole layer.
    void overlay(const Image& other) const;
    /// Outlined and lit, unless `plain`.
    void drawIcon(const std::string& name, const Box& place, const Colour& main, bool plain = false) const;
};

/// Paints the children of `picture`, first to last.
Image paintPicture(const Kit& kit, const Line& picture, double width, double height, int scale, State state);

}  // namespace pack
