#pragma once

#include <array>

#include "render/Renderer.h"

namespace engine {

/// The quads of a frame, gathered into as few batches as leave the picture unchanged.
///
/// A town interleaves dozens of sheets from back to front, so batching only neighbours would take a call for nearly
/// every sprite. A quad may instead join any earlier batch, provided that nothing it overlaps is drawn after that one;
/// a grid over the window, of cells about six points square, remembers the last batch to touch each cell.
class DrawList {
public:
    /// As many as 16-bit indices reach.
    static constexpr size_t kMostVertices = 65536;

    struct Material {
        Texture* texture = nullptr;
        Blend blend;
        Rect clip;
        bool operator==(const Material&) const = default;
    };

    struct Batch {
        Material material;
        /// Four to a quad, going round it.
        std::vector<Vertex> vertices;
        /// The most texels that a pixel of any of its quads spans along a side, if its picture has smaller copies.
        float minification = 0;
    };

    void reset(Size window);
    /// The batch to whose vertices `count` vertices that stay within `bounds` are to be appended.
    Batch& batchFor(const Material& material, const Rect& bounds, size_t count);
    std::span<const Batch> batches() const { return {batches_.data(), used_}; }

private:
    static constexpr int kColumns = 128, kRows = 80;

    size_t firstFitting(size_t from, const Material& material, size_t count);

    /// Those beyond `used_` are kept for their memory.
    std::vector<Batch> batches_;
    size_t used_ = 0;
    std::array<std::array<uint32_t, kColumns>, kRows> lastBatch_{};
    Vec2 cellsPerPoint_;
};

}  // namespace engine
