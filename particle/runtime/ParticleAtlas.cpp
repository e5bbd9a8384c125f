/*
 * Packs small pictures into one texture, so that batches of different pictures can be drawn from
 * it. `Build` decodes them, surrounds each with copies of its edge pixels, lays them out in rows
 * and records their places; `Draw` then converts a batch's texture coordinates from the picture to
 * the atlas. A batch that `Draw` refuses is left unchanged for the caller to draw another way.
 */
#include "runtime/ParticleAtlas.h"

#include <algorithm>
#include <optional>

#include "render/Image.h"
#include "render/Texture.h"
#include "runtime/QuadBatch.h"
#include "storage/Files.h"

using namespace engine;

namespace particle {
namespace {

constexpr int kWidth = 1024, kLargestPicture = 256;
/// Of the picture's size; a square turned in its particle reaches 0.21 beyond its edges.
constexpr float kBorder = 0.25f;

// A picture of 64 by 32 gets 16 + 1 = 17 pixels on each side; the added one is left out of the
// reach in `Build`.
int borderOf(const Image& picture) { return static_cast<int>(std::max(picture.width, picture.height) * kBorder) + 1; }

/// Copies the picture with its border into the texture's pixels at (left, top), the border's corner.
void paste(const Image& picture, int border, int left, int top, std::vector<uint8_t>& pixels) {
    const int across = picture.width + 2 * border, down = picture.height + 2 * border;
    for (int y = 0; y < down; ++y) {
        // Clamping repeats the nearest edge pixel: with a border of 17, the rows 0 to 17 all read
        // the picture's row 0.
        const int fromY = std::clamp(y - border, 0, picture.height - 1);
        for (int x = 0; x < across; ++x) {
            const int fromX = std::clamp(x - border, 0, picture.width - 1);
            std::copy_n(&picture.pixels[(size_t(fromY) * picture.width + fromX) * 4], 4,
                        &pixels[(size_t(top + y) * kWidth + left + x) * 4]);
        }
    }
}

}  // namespace

void ParticleAtlas::Build(std::vector<Texture*> pictures) {
    m_places.clear();
    m_texture = nullptr;
    struct Entry {
        const Texture* texture;
        Image image;
        int border;
    };
    std::ranges::sort(pictures, {}, &Texture::path);
    std::vector<Entry> entries;
    for (const Texture* texture : pictures) {
        const std::optional<std::string> file = Files::read(texture->path());
        std::optional<Image> image = file ? Image::decode(*file) : std::nullopt;
        // Pictures skipped here get no place, so `Draw` returns false for them.
        if (!image || image->width > kLargestPicture || image->height > kLargestPicture) continue;
        entries.push_back({texture, std::move(*image), 0});
        entries.back().border = borderOf(entries.back().image);
    }
    if (entries.empty()) return;
    // Pictures of equal height are ordered by path, which keeps the layout independent of the
    // input's order.
    std::ranges::sort(entries, {},
                      [](const Entry& entry) { return std::pair(-entry.image.height, entry.texture->path()); });

    // Rows of pictures from the top, the tallest first.
    struct Spot {
        int left, top;
    };
    std::vector<Spot> spots;
    int left = 0, top = 0, rowHeight = 0;
    for (const Entry& entry : entries) {
        const int across = entry.image.width + 2 * entry.border, down = entry.image.height + 2 * entry.border;
        // The widest picture takes 256 + 2 * 65 = 386 pixels, so it fits into an empty row.
        if (left + across > kWidth) {
            top += rowHeight;
            left = rowHeight = 0;
        }
        spots.push_back({left, top});
        left += across;
        // The first picture of a row need not be the tallest with its border, which follows the
        // longer side: 64 by 64 takes 98 rows, but 100 by 64 takes 116.
        rowHeight = std::max(rowHeight, down);
    }
    const int height = top + rowHeight;

    std::vector<uint8_t> pixels(size_t(kWidth) * height * 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [texture, image, border] = entries[i];
        paste(image, border, spots[i].left, spots[i].top, pixels);
        // The outermost copies only blend with what lies beyond them.
        const float reach = border - 1.0f;
        const Rect place{spots[i].left + border, spots[i].top + border, image.width, image.height};
        // The outline is found in the picture's pixels and then moved to fractions of the whole
        // atlas.
        std::optional<Outline> outline = Outline::of(image, {0, 0, image.width, image.height});
        if (outline) {
            outline =
                outline->movedTo({place.x / kWidth, place.y / height, place.width / kWidth, place.height / height});
        }
        m_places[texture] = {place, reach / image.width, reach / image.height, std::move(outline)};
    }
    m_texture = Texture::fromPixels(kWidth, height, pixels);
}

bool ParticleAtlas::Draw(Renderer& renderer, Texture* picture, std::span<Vertex> vertices, Blend blend) const {
    const auto found = m_places.find(picture);
    if (found == m_places.end()) return false;
    const auto& [place, reachU, reachV, outline] = found->second;
    // All corners are tested before one is changed, because after a refusal the caller still needs
    // the picture's own coordinates.
    for (const Vertex& corner : vertices) {
        if (corner.u < -reachU || corner.u > 1 + reachU || corner.v < -reachV || corner.v > 1 + reachV) return false;
    }

    const Size whole = m_texture->pixelSize();
    for (Vertex& corner : vertices) {
        // With the picture at x 17 and 64 wide, a `u` of 0.5 lands on pixel 49 and becomes 49 /
        // 1024.
        corner.u = (place.x + corner.u * place.width) / whole.width;
        corner.v = (place.y + corner.v * place.height) / whole.height;
    }
    renderer.drawQuads(m_texture, vertices, blend, outline ? &*outline : nullptr);
    return true;
}

}  // namespace particle
