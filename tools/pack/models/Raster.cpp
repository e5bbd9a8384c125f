/*
 * Cuts, compares, combines and converts pictures whose pixels are premultiplied by their opacity.
 * Coordinates count from the model's origin throughout, so rasters with different windows line up
 * without offsets.
 */
#include "models/Raster.h"

namespace pack::models {
namespace {
constexpr float kUnnoticeable = 0.012f;
}

// The new window may reach beyond the old one; what lies outside comes out clear.
Raster Raster::cropped(Window window) const {
    Raster part(window);
    forEachPixel(window, [&](int x, int y) { part.at(x, y) = get(x, y); });
    return part;
}

// A picture with nothing noticeable in it becomes an empty raster.
Raster Raster::trimmed() const {
    Window used;
    forEachPixel(window_, [&](int x, int y) {
        if (get(x, y).alpha > kUnnoticeable) used.include(x, y);
    });
    return cropped(used);
}

Raster Raster::changesFrom(const Raster& base) const {
    const auto differs = [&](int x, int y) {
        const Pixel wanted = get(x, y), below = base.get(x, y);
        // Pixels outside this window do not count as changed, even if the base has something
        // there.
        return window_.contains(x, y) &&
               length(wanted.colour - below.colour) + std::abs(wanted.alpha - below.alpha) > 2 * kUnnoticeable;
    };
    Raster patch(window_);
    forEachPixel(window_, [&](int x, int y) {
        // One pixel more all round, or filtering would let the base shine through at the patch's rim.
        if (!(differs(x, y) || differs(x - 1, y) || differs(x + 1, y) || differs(x, y - 1) || differs(x, y + 1)))
            return;
        const Pixel wanted = get(x, y), below = base.get(x, y);
        // Solves Pixel::over() for the upper alpha: going from 0.5 to 0.75 takes about 0.5. The
        // 1.001 avoids a division by zero over an opaque base.
        const float alpha = wanted.alpha > 0.99f ? 1 : saturate((wanted.alpha - below.alpha) / (1.001f - below.alpha));
        patch.at(x, y) = {wanted.colour - below.colour * (1 - alpha), alpha};
    });
    return patch.trimmed();
}

Image Raster::image(int scale) const {
    Image image(window_.width(), window_.height(), scale);
    std::ranges::transform(pixels_, image.pixels.begin(), [](Pixel pixel) {
        // No channel may exceed the alpha in premultiplied colour; for the same reason byte(1)
        // yields the alpha itself.
        const auto byte = [&](float v) { return uint32_t(saturate(std::min(v, pixel.alpha)) * 255 + 0.5f); };
        return byte(1) << 24 | byte(pixel.colour.x) << 16 | byte(pixel.colour.y) << 8 | byte(pixel.colour.z);
    });
    return image;
}

void Raster::fade(float opacity) {
    for (Pixel& pixel : pixels_) pixel = pixel * opacity;
}

void Raster::draw(const Raster& other, int x, int y) {
    forEachPixel(other.window_, [&](int column, int row) {
        // Whatever falls outside this window is dropped; the window does not grow.
        if (!window_.contains(x + column, y + row)) return;
        Pixel& below = at(x + column, y + row);
        below = other.get(column, row).over(below);
    });
}

}  // namespace pack::models
