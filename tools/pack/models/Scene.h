#pragma once

#include <string>
#include <vector>

#include "models/Renderer.h"

namespace pack::models {

/// Solids that are drawn as one picture. The moving ones become a small patch over the picture of the rest.
struct Layer {
    std::vector<Solid> still, moving;
    Floor floor = Floor::Shaded;
    /// Where a layer without a floor is shown. Its solids leave this out, so one picture serves in many places.
    Vec3 offset;
    float opacity = 1;
    bool mirrored = false;  ///< Left and right on the screen, offset included.
};

/// One moment of a model, from the rearmost layer on.
using Scene = std::vector<Layer>;

/// The solids of all layers that show any, in their places.
std::vector<Solid> solidsOf(const Scene& scene);

struct Clip {
    std::string name;
    std::vector<Scene> frames;
    int hold = 1;  ///< For how many ticks each frame shows.
};

struct ClipFile {
    std::string path;  ///< Without ".xml".
    std::vector<Clip> clips;
};

/// A loose picture in the map's view, with the model's origin at its centre.
struct Picture {
    std::string path;
    Scene scene;
};

}  // namespace pack::models
