/*
 * Packs glyph bitmaps into square textures, from left to right in rows as high as their tallest
 * cell. For each glyph, add lets makeRoom settle the position, writes the coverage into the alpha
 * channel of the last sheet, marks the changed rows and moves the cursor on. Earlier sheets are
 * not written again.
 */
#include "text/GlyphSheets.h"

#include <algorithm>

#include "render/TextureStorage.h"

namespace engine {
namespace {

constexpr int kSide = 1024, kMargin = 1;
constexpr size_t kMostSheets = 4;

/// White even where it is clear, or filtering would darken the glyphs' edges.
Texture* blankSheet() {
    std::vector<uint8_t> pixels(kSide * kSide * 4, 255);
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 0;
    Texture* sheet = Texture::fromPixels(kSide, kSide, pixels);
    sheet->storage().keepsImage = true;
    return sheet;
}

}  // namespace

// True once a fifth sheet has been begun; add still accepts glyphs then.
bool GlyphSheets::isFull() const { return sheets_.size() > kMostSheets; }

void GlyphSheets::makeRoom(int width, int height) {
    // At x 1000 a cell 30 wide would end at 1030, past 1024, so a new row starts below the tallest
    // cell of this one.
    if (x_ + width > kSide) {
        x_ = 0;
        y_ += std::exchange(rowHeight_, 0);
    }
    if (sheets_.empty() || y_ + height > kSide) {
        sheets_.emplace_back(blankSheet());
        x_ = y_ = rowHeight_ = 0;
    }
    rowHeight_ = std::max(rowHeight_, height);
}

Font::Glyph GlyphSheets::add(const uint8_t* coverage, int width, int height, int pitch) {
    const int cellWidth = width + 2 * kMargin, cellHeight = height + 2 * kMargin;
    // Tested before makeRoom, so that an empty or oversized glyph takes no space.
    if (width == 0 || height == 0 || cellWidth > kSide || cellHeight > kSide) return {};
    makeRoom(cellWidth, cellHeight);

    Texture::Storage& storage = sheets_.back()->storage();
    for (int row = 0; row < height; ++row) {
        uint8_t* target = &storage.image.pixels[((y_ + kMargin + row) * kSide + x_ + kMargin) * 4];
        for (int column = 0; column < width; ++column) target[column * 4 + 3] = coverage[row * pitch + column];
    }
    // A changedBottom of 0 counts as nothing pending. Rows only move down within a sheet, so the
    // first marked top remains the smallest.
    if (storage.changedBottom == 0) storage.changedTop = y_;
    storage.changedBottom = y_ + rowHeight_;

    const int left = std::exchange(x_, x_ + cellWidth);
    return {sheets_.back(), Rect(left, y_, cellWidth, cellHeight), Vec2(-kMargin, -kMargin)};
}

}  // namespace engine
