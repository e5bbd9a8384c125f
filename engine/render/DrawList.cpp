/*
 * Finds a batch for each quad: the grid gives the latest batch drawn under the quad's bounds, the
 * search runs forward from there, and the grid then records the choice. reset() must come first in
 * a frame, as it sets the scale from points to cells.
 */
#include "render/DrawList.h"

#include <algorithm>

namespace engine {
namespace {

// Places outside the window count to its border cells: of 128 cells, 130.5 gives 127 and -2 gives
// 0.
int cellAt(float place, int cells) { return place > 0 ? static_cast<int>(std::min(place, cells - 1.0f)) : 0; }

}  // namespace

void DrawList::reset(Size window) {
    used_ = 0;
    lastBatch_ = {};
    cellsPerPoint_ = {kColumns / window.width, kRows / window.height};
}

DrawList::Batch& DrawList::batchFor(const Material& material, const Rect& bounds, size_t count) {
    const int left = cellAt(bounds.x * cellsPerPoint_.x, kColumns);
    const int right = cellAt(bounds.maxX() * cellsPerPoint_.x, kColumns);
    const int bottom = cellAt(bounds.y * cellsPerPoint_.y, kRows);
    const int top = cellAt(bounds.maxY() * cellsPerPoint_.y, kRows);
    auto forEachCell = [&](auto visit) {
        for (int row = bottom; row <= top; ++row) {
            for (int column = left; column <= right; ++column) visit(lastBatch_[row][column]);
        }
    };

    // While everything has gone into the first batch, the grid is all zeros.
    uint32_t index = 0;
    if (used_ > 1) forEachCell([&](uint32_t last) { index = std::max(index, last); });
    // The search may start at that batch itself, since vertices appended to it are drawn after
    // those already there.
    index = firstFitting(index, material, count);
    if (index > 0) forEachCell([&](uint32_t& last) { last = index; });
    return batches_[index];
}

size_t DrawList::firstFitting(size_t from, const Material& material, size_t count) {
    for (size_t i = from; i < used_; ++i) {
        if (batches_[i].material == material && batches_[i].vertices.size() + count <= kMostVertices) return i;
    }
    if (used_ == batches_.size()) batches_.emplace_back();
    batches_[used_].material = material;
    batches_[used_].vertices.clear();
    batches_[used_].minification = 0;
    return used_++;
}

}  // namespace engine
