#pragma once

#include <cstdint>

#include "math/ParticleUtil.h"

namespace particle {

struct ParticleBehaviour;

/// One textured quad in flight. Times are seconds and angles radians; size 1 is 32 units across.
struct Particle {
    /// Readies a recycled particle; its birth sets the rest.
    void Reset();
    /// Applies the behaviour's curves at the particle's age.
    void OnUpdate(const ParticleBehaviour& behaviour);
    /// Moves and ages the particle.
    void OnUpdate(float dt);
    /// Its generator draws it.
    void OnRender() {}

    int16_t poolIndex = 0;
    float age = 0;
    /// Seconds left; below 0 the particle is dead.
    float life = 1;
    /// Steps since birth, wrapped or held by the frame animation.
    int frameCounter = 0;

    Vector3f position;
    /// Of length 1, or zero.
    Vector3f direction;
    float speed = 0;
    float forceWeight = 0;

    float alpha = 0;
    ColorValue colour;
    float angle = 0;
    float spin = 0;
    float size = 0;
    float scaleX = 0, scaleY = 0;
    float textureScaleU = 0, textureScaleV = 0;

    // The birth values, which the behaviour scales or offsets.
    float initialAlpha = 0, initialSize = 0, initialAngle = 0, initialSpeed = 0;
    float initialScaleX = 0, initialScaleY = 0;
    ColorValue initialColour;

    /// The angle of the quad when it was last drawn, and its cosine and sine, so that they are worked out only when
    /// it changes.
    float drawnAngle = 0;
    ParticleUtil::Rotation drawnTurn{0};

    // The file can set these, but they change neither the flight nor the look.
    float extra = 0;
    float elevation = 0, azimuth = 0, elevationRate = 0, azimuthRate = 0;
};

}  // namespace particle
