/*
 * Gathers copies of all solids into one list, adding each layer's offset to their origins; opacity
 * and mirroring play no part, and the scene itself stays unchanged.
 */
#include "models/Scene.h"

namespace pack::models {

std::vector<Solid> solidsOf(const Scene& scene) {
    std::vector<Solid> solids;
    for (const Layer& layer : scene) {
        if (layer.floor == Floor::ShadowOnly) continue;
        for (const auto* list : {&layer.still, &layer.moving}) {
            for (Solid solid : *list) {
                solid.transform.origin = solid.transform.origin + layer.offset;
                solids.push_back(std::move(solid));
            }
        }
    }
    return solids;
}

}  // namespace pack::models
