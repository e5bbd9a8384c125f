#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pack {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Pixels in Cairo's form: premultiplied 0xAARRGGBB, rows from the top. A new image is transparent.
struct Image {
    int width = 0;
    int height = 0;
    int scale = 1;  ///< pixels to a design point
    std::vector<uint32_t> pixels;

    Image() = default;
    Image(int width, int height, int scale = 1)
        : width(width), height(height), scale(scale), pixels(size_t(width) * height) {}

    uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }

    /// The smallest rectangle around all that is visible; one pixel if nothing is.
    PixelRect visibleBounds() const;
    Image cropped(const PixelRect& rect) const;
    /// Replaces pixels, without blending. `other` must fit.
    void paste(const Image& other, int x, int y);
};

/// With straight alpha, and a text chunk "scale" unless that is 1.
std::string encodePng(const Image& image);
std::string encodeJpeg(const Image& image, int quality = 88);
/// Reads what the two above write.
Image decodeImage(const std::string& bytes);

/// A Cairo context that draws into an image, in pixels. The image must outlive it.
class Canvas {
public:
    explicit Canvas(Image& image);
    operator cairo_t*() const { return context_.get(); }

private:
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context_;
};

/// Blends `image` over what `cairo` holds, stretched to the rectangle.
void drawImage(cairo_t* cairo, const Image& image, double x, double y, double width, double height, double opacity = 1);

}  // namespace pack
