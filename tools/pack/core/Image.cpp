/*
 * Measures, cuts and copies rectangles of pixels and draws images with Cairo. Surfaces lie
 * directly over an image's pixels without a copy, so drawing changes the image itself, and its
 * pixels must not be moved or replaced while a canvas is in use.
 */
#include "core/Image.h"

#include <algorithm>

namespace pack {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface surfaceOver(const Image& image) {
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels.data()));
    return {cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height, image.width * 4),
            cairo_surface_destroy};
}

}  // namespace

PixelRect Image::visibleBounds() const {
    // These bounds are inside out, so the first visible pixel replaces all four. If right is still
    // -1 at the end, nothing was visible.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y) >> 24 == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    return right < 0 ? PixelRect{0, 0, 1, 1} : PixelRect{left, top, right - left + 1, bottom - top + 1};
}

// The rectangle must lie within the image, as nothing is clipped. The scale is kept.
Image Image::cropped(const PixelRect& rect) const {
    Image result(rect.width, rect.height, scale);
    for (int y = 0; y < rect.height; ++y)
        std::copy_n(&pixels[size_t(rect.y + y) * width + rect.x], rect.width, &result.at(0, y));
    return result;
}

void Image::paste(const Image& other, int x, int y) {
    for (int row = 0; row < other.height; ++row)
        std::copy_n(&other.pixels[size_t(row) * other.width], other.width, &at(x, y + row));
}

// The context holds its own reference to the surface, so the temporary one may go.
Canvas::Canvas(Image& image) : context_(cairo_create(surfaceOver(image).get()), cairo_destroy) {}

void drawImage(cairo_t* cairo, const Image& image, double x, double y, double width, double height, double opacity) {
    cairo_save(cairo);
    // Moving comes before scaling, or x and y would be stretched as well.
    cairo_translate(cairo, x, y);
    cairo_scale(cairo, width / image.width, height / image.height);
    cairo_set_source_surface(cairo, surfaceOver(image).get(), 0, 0);
    cairo_paint_with_alpha(cairo, opacity);
    cairo_restore(cairo);
}

}  // namespace pack
