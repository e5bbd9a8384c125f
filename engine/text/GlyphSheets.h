#pragma once

#include <vector>

#include "render/Texture.h"
#include "text/Font.h"

namespace engine {

/// The textures of the glyph cache, filled row by row. They are never tidied: the cache starts afresh when they are
/// full, and the old ones live to the end of the frame like any other object.
class GlyphSheets {
public:
    /// Copies a glyph's coverage, a byte a pixel and top row first. The result includes a clear margin, so that the
    /// glyph's edges stay soft between pixels; its bearing makes up for that.
    Font::Glyph add(const uint8_t* coverage, int width, int height, int pitch);
    bool isFull() const;

private:
    void makeRoom(int width, int height);

    std::vector<Ref<Texture>> sheets_;
    int x_ = 0, y_ = 0, rowHeight_ = 0;
};

}  // namespace engine
