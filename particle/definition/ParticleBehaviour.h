#pragma once

#include <span>
#include <tuple>

#include "definition/ValueList.h"

namespace particle {

struct Particle;

/// How particles change as they age. Only the lists that the file supplies act.
struct ParticleBehaviour {
    void Load(InputStream& stream);
    void SetResolution(int resolution);
    void OnUpdate(std::span<Particle* const> particles) const;

    /// Otherwise a dead particle moves on and is drawn until its generator is reset.
    bool removeDead = true;
    /// How long the effect waits for its last particles.
    float lifeSpan = 1;
    bool alignToDirection = false;

    FloatList alpha;
    ColorList colour{kWhite};
    FloatList forceWeight, spin, angle, size, extra;
    FloatList elevation, azimuth, elevationRate, azimuthRate;
    FloatList scaleX, scaleY, speed, textureScaleU, textureScaleV;

private:
    auto ListsInFileOrder() {
        return std::tie(alpha, colour, forceWeight, spin, angle, size, extra, elevation, azimuth, elevationRate,
                        azimuthRate, scaleX, scaleY, speed, textureScaleU, textureScaleV);
    }
};

}  // namespace particle
