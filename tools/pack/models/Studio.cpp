/*
 * Draws each layer of a scene as up to two pictures: its still solids, and a patch of what the
 * moving ones change. Every picture is kept once under a key made from its solids, opacity and
 * floor, and modules refer to it by its index. Indexes stay valid because the store only grows.
 */
#include "models/Studio.h"

namespace pack::models {
namespace {

Raster drawStill(const Layer& layer, const Camera& camera) {
    if (layer.still.empty()) return Raster();
    Raster raster = render(layer.still, camera, reachOf(layer.still, camera));
    raster.fade(layer.opacity);
    return raster.trimmed();
}

/// The moving solids together with the shade that they throw on the still ones.
Raster drawMoving(const Layer& layer, const Camera& camera, const Raster& still) {
    std::vector<Solid> all = layer.still;
    all.insert(all.end(), layer.moving.begin(), layer.moving.end());
    // Everything is drawn, so that still solids can hide and shade the moving ones, but only in
    // the window that the moving ones reach.
    Raster raster = render(all, camera, reachOf(layer.moving, camera));
    raster.fade(layer.opacity);
    return raster.changesFrom(still);
}

}  // namespace

template <class Draw>
int Studio::pictureFor(uint64_t key, Draw draw) {
    // The size before the push is the index that the new picture gets, so draw must not add
    // pictures itself.
    const auto [entry, isNew] = known_.try_emplace(key, pictures_.size());
    if (isNew) pictures_.push_back(draw());
    return entry->second;
}

std::vector<Studio::Module> Studio::shoot(const Scene& scene) {
    std::vector<Module> modules;
    for (const Layer& layer : scene) {
        const Camera camera{.scale = float(pixelsPerPoint_), .outline = 0.75f * pixelsPerPoint_, .floor = layer.floor};
        const Vec3 offset = camera.projection().project(layer.offset);
        const auto show = [&](int picture) {
            if (pictures_[picture].window().empty()) return;
            modules.push_back({picture, int(std::lround(offset.x)), int(std::lround(offset.y)), layer.mirrored});
        };
        // Offset and mirroring stay out of the key, since they go into the module and not the
        // picture.
        const uint64_t key = fingerprint(layer.still, uint64_t(layer.opacity * 255) << 16 | int(layer.floor) << 12);
        const int still = pictureFor(key, [&] { return drawStill(layer, camera); });
        show(still);
        if (layer.moving.empty()) continue;
        // Seeded with the still key, because the same moving solids leave another patch over other
        // still ones.
        show(pictureFor(fingerprint(layer.moving, key), [&] { return drawMoving(layer, camera, pictures_[still]); }));
    }
    return modules;
}

Raster Studio::flatten(const Scene& scene) {
    const std::vector<Module> modules = shoot(scene);
    Window whole;
    for (const auto& [picture, x, y, mirrored] : modules) {
        const Window& window = pictures_[picture].window();
        whole.include(window.left + x, window.top + y);
        // The right and bottom edges lie one past the last pixel, hence the -1.
        whole.include(window.right + x - 1, window.bottom + y - 1);
    }
    Raster raster(whole);
    for (const auto& [picture, x, y, mirrored] : modules) raster.draw(pictures_[picture], x, y);
    return raster;
}

}  // namespace pack::models
