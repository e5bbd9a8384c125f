#pragma once

#include <span>

#include "models/DepthMap.h"
#include "models/Raster.h"
#include "models/Solid.h"

namespace pack::models {

/// What shows of the plane that a model stands on.
enum class Floor { Shaded, None, ShadowOnly };

struct Camera {
    float scale = 1;  ///< Pixels for each unit of the model.
    /// The map's tiles ask for the first. The second is more than a true view would give, so that buildings stand tall.
    float groundRise = 0.75f, heightRise = 0.8f;
    float outline = 1;  ///< In pixels.
    Floor floor = Floor::Shaded;

    Projection projection(float samplesPerPixel = 1) const {
        return Projection::fromCorner(groundRise, heightRise, scale * samplesPerPixel);
    }
};

/// All the pixels that the solids and their shadows can touch.
Window reachOf(std::span<const Solid> solids, const Camera& camera);

/// Draws the solids in the game's one light, with soft shadows, shaded crevices and a dark outline. A pixel is the same
/// whatever window it is drawn in.
Raster render(std::span<const Solid> solids, const Camera& camera, Window window);

}  // namespace pack::models
