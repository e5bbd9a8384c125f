/*
 * Advances a particle in two ways: one overload sets its values from the behaviour's curves at its
 * current age, the other integrates motion and time over a step. A value without a curve is left
 * as it was.
 */
#include "runtime/Particle.h"

#include "definition/ParticleBehaviour.h"

namespace particle {

void Particle::Reset() {
    age = 0;
    life = 1;
    frameCounter = 0;
    position = direction = {};
}

// The order of the lookups matters: see `ListSampler`.
void Particle::OnUpdate(const ParticleBehaviour& behaviour) {
    ListSampler sample(age);
    // Curves scale the birth value and not the current one, so repeated calls do not compound: 0.5
    // at birth with a sample of 0.8 gives 0.4 each time.
    if (behaviour.alpha.IsPresent()) alpha = initialAlpha * sample(behaviour.alpha);
    if (behaviour.colour.IsPresent()) colour = initialColour * sample(behaviour.colour);
    if (behaviour.forceWeight.IsPresent()) forceWeight = sample(behaviour.forceWeight);
    if (behaviour.spin.IsPresent()) spin = sample(behaviour.spin);
    // When this curve is present, it replaces the turn that `spin` has added in earlier steps.
    if (behaviour.angle.IsPresent()) angle = initialAngle + sample(behaviour.angle);
    if (behaviour.size.IsPresent()) size = initialSize * sample(behaviour.size);
    if (behaviour.extra.IsPresent()) extra = sample(behaviour.extra);
    if (behaviour.elevation.IsPresent()) elevation = sample(behaviour.elevation);
    if (behaviour.azimuth.IsPresent()) azimuth = sample(behaviour.azimuth);
    if (behaviour.elevationRate.IsPresent()) elevationRate = sample(behaviour.elevationRate);
    if (behaviour.azimuthRate.IsPresent()) azimuthRate = sample(behaviour.azimuthRate);
    if (behaviour.scaleX.IsPresent()) scaleX = initialScaleX * sample(behaviour.scaleX);
    if (behaviour.scaleY.IsPresent()) scaleY = initialScaleY * sample(behaviour.scaleY);
    if (behaviour.speed.IsPresent()) speed = initialSpeed + sample(behaviour.speed);
    if (behaviour.textureScaleU.IsPresent()) textureScaleU = sample(behaviour.textureScaleU);
    if (behaviour.textureScaleV.IsPresent()) textureScaleV = sample(behaviour.textureScaleV);
}

void Particle::OnUpdate(float dt) {
    position = position + direction * speed * dt;
    angle += dt * spin;
    elevation += dt * elevationRate;
    azimuth += dt * azimuthRate;
    // Life loses what age gains, so a step leaves their sum unchanged.
    life -= dt;
    age += dt;
    ++frameCounter;
}

}  // namespace particle
