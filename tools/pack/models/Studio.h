#pragma once

#include <deque>
#include <map>

#include "models/Scene.h"

namespace pack::models {

/// Turns scenes into pictures in the map's view, and draws nothing twice.
class Studio {
public:
    /// One picture of a scene, with the model's origin moved by some pixels and then, perhaps, mirrored.
    struct Module {
        int picture, x, y;
        bool mirrored;
    };

    explicit Studio(int pixelsPerPoint) : pixelsPerPoint_(pixelsPerPoint) {}

    std::vector<Module> shoot(const Scene& scene);
    /// All of a scene's modules in one. Only clips can mirror.
    Raster flatten(const Scene& scene);
    const std::deque<Raster>& pictures() const { return pictures_; }

private:
    template <class Draw>
    int pictureFor(uint64_t key, Draw draw);

    int pixelsPerPoint_;
    std::deque<Raster> pictures_;
    std::map<uint64_t, int> known_;
};

}  // namespace pack::models
