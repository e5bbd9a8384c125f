#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/Geometry.h"
#include "core/Object.h"

namespace engine {

/// A picture for the renderer, with straight alpha. Its size is known at once; its pixels are decoded when it is first
/// rasterised.
class Texture : public Object {
public:
    /// The PNG or JPEG file from the package, cached by path. Null, and recorded as missing, when it cannot be read.
    static Texture* load(const std::string& path);
    /// Four bytes a pixel, top row first. Not cached.
    static Texture* fromPixels(int width, int height, std::span<const uint8_t> rgba);
    /// Forgets the cached textures that nothing else owns. Those in use always stay valid.
    static void dropUnused();

    Texture();
    ~Texture() override;

    const std::string& path() const { return path_; }
    Size pixelSize() const { return pixelSize_; }
    /// Whether every pixel covers what lies below it, as in a JPEG file that can be read.
    bool isOpaque() const;
    /// Pixels to a design point: 2 for art drawn at double resolution.
    float scale() const { return scale_; }
    Size size() const { return pixelSize_ * (1 / scale_); }

    /// Repeat or clamp (the default) on each axis; it stays on the texture.
    void setRepeat(bool horizontally, bool vertically);
    /// For art that is also shown far smaller than it is drawn, where it would sparkle: it gets smaller copies, for a
    /// third more memory. It counts only before the texture is first rasterised.
    void setZoomable();

    struct Storage;
    /// For the renderer and the glyph cache.
    Storage& storage() const { return *storage_; }

private:
    std::string path_;
    Size pixelSize_;
    float scale_ = 1;
    std::unique_ptr<Storage> storage_;
};

}  // namespace engine
