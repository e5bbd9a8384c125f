#pragma once

#include <optional>

#include "render/Image.h"
#include "render/Outline.h"
#include "render/Texture.h"

namespace engine {

/// Where a texture's pixels are on their way from the file to the graphics card.
struct Texture::Storage {
    /// The PNG or JPEG bytes, until they are decoded.
    std::string file;
    /// The pixels, until they are uploaded.
    Image image;
    /// For a texture that goes on changing: its pixels stay, and these rows are uploaded before the next use.
    bool keepsImage = false;
    int changedTop = 0, changedBottom = 0;

    unsigned glName = 0;
    bool zoomable = false, repeatsX = false, repeatsY = false, wrapChanged = true;
    /// Whether the smaller copies of a zoomable texture were made, and whether it is now sampled from them.
    bool hasSmallerCopies = false, usesSmallerCopies = false;
    /// Until a file that promised it cannot be decoded.
    bool opaque = false;
    /// Where a picture from a file shows, once it is decoded, if that spares much of it.
    std::optional<Outline> outline;
};

}  // namespace engine
