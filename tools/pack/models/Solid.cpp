/*
 * Boils a list of solids down to one 64-bit key, fed with shape, sizes, transform and finish, in
 * which the order of the solids counts too.
 */
#include "models/Solid.h"

namespace pack::models {

uint64_t fingerprint(std::span<const Solid> solids, uint64_t seed) {
    uint64_t hash = seed + 1;
    const auto add = [&](float value) {
        // Values count in steps of 1/512, so 1 and 1.0005 both enter as 512.
        hash = (hash ^ uint64_t(std::lround(value * 512))) * 0x9E3779B97F4A7C15u;
        hash ^= hash >> 29;
    };
    for (const auto& [shape, sizes, place, finish] : solids) {
        for (float size : sizes) add(size);
        for (Vec3 v : {place.x, place.y, place.z, place.origin, finish.paint.colour}) {
            for (float value : {v.x, v.y, v.z}) add(value);
        }
        for (float value : {float(shape), float(finish.pattern), finish.bevel, finish.corner, finish.taper,
                            finish.paint.gloss, finish.paint.glow}) {
            add(value);
        }
    }
    return hash;
}

}  // namespace pack::models
