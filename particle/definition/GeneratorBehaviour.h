#pragma once

#include <tuple>

#include "definition/ValueList.h"

namespace particle {

class Generator;
struct Particle;

/// When a generator emits and what its particles are born with. The lists run on the generator's time.
struct GeneratorBehaviour {
    void Load(InputStream& stream);
    void SetResolution(int resolution);

    /// Sets the generator's rate and turns its emission angles.
    void OnUpdate(Generator& generator, float time, float dt) const;
    /// Gives a placed particle its initial values.
    void InitParticle(const Generator& generator, Particle& particle, float time) const;

    /// The most that one space holds and that are drawn; unless `unlimited`, a pass ends after one more than this.
    int16_t maxParticles = 50;
    float duration = 2;
    float delay = 0;
    bool loop = true;
    bool unlimited = true;

    FloatList alpha{1};
    ColorList colour{kWhite};
    FloatList forceWeight, spin, angle;
    FloatList size{2};
    FloatList extra;
    FloatList unused[4];
    FloatList scaleX{1}, scaleY{1};
    FloatList speed;
    FloatList textureScaleU{1}, textureScaleV{1};
    FloatList life{1};
    FloatList emissionRate{5};
    FloatList elevation, azimuth, elevationRate, azimuthRate;

private:
    auto ListsInFileOrder() {
        return std::tie(alpha, colour, forceWeight, spin, angle, size, extra, unused[0], unused[1], unused[2],
                        unused[3], scaleX, scaleY, speed, textureScaleU, textureScaleV, life, emissionRate, elevation,
                        azimuth, elevationRate, azimuthRate);
    }
};

}  // namespace particle
