#pragma once

#include <vector>

#include "core/Image.h"
#include "models/Geometry.h"

namespace pack::models {

/// A rectangle of pixels, counted right and down from the model's origin.
struct Window {
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Window grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    void include(int x, int y) {
        if (empty()) *this = {x, y, x + 1, y + 1};
        *this = {std::min(left, x), std::min(top, y), std::max(right, x + 1), std::max(bottom, y + 1)};
    }
};

/// A colour already multiplied by its opacity.
struct Pixel {
    Vec3 colour;
    float alpha = 0;

    Pixel operator*(float opacity) const { return {colour * opacity, alpha * opacity}; }
    Pixel over(Pixel below) const { return {colour + below.colour * (1 - alpha), alpha + below.alpha * (1 - alpha)}; }
};

/// A rendered picture that knows where it lies.
class Raster {
public:
    explicit Raster(Window window = {}) : window_(window), pixels_(window.width() * window.height()) {}

    const Window& window() const { return window_; }
    Pixel& at(int x, int y) { return pixels_[indexOf(x, y)]; }
    /// Clear outside the window.
    Pixel get(int x, int y) const { return window_.contains(x, y) ? pixels_[indexOf(x, y)] : Pixel{}; }

    Raster cropped(Window window) const;
    /// Without its clear border.
    Raster trimmed() const;
    /// The least that must be drawn over `base` to make it look like this.
    Raster changesFrom(const Raster& base) const;
    Image image(int scale) const;
    void fade(float opacity);
    /// Draws `other` on top, with its origin at (x, y).
    void draw(const Raster& other, int x = 0, int y = 0);

private:
    int indexOf(int x, int y) const { return (y - window_.top) * window_.width() + x - window_.left; }

    Window window_;
    std::vector<Pixel> pixels_;
};

/// Calls `visit(x, y)` for every pixel of the window, row by row.
template <class Visit>
void forEachPixel(Window window, Visit visit) {
    for (int y = window.top; y < window.bottom; ++y) {
        for (int x = window.left; x < window.right; ++x) visit(x, y);
    }
}

}  // namespace pack::models
