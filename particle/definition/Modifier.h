#pragma once

#include "math/Vectors.h"

namespace particle {

class InputStream;
struct Particle;

/// A force that acts on every particle of a generator at every step.
class Modifier {
public:
    /// The kind bytes of the effect file.
    enum Type { kGenericForce = 0, kAirFriction = 1 };

    virtual ~Modifier() = default;
    virtual void Load(InputStream& stream) = 0;
    virtual void Modify(Particle& particle, float dt) const = 0;
    virtual Type GetType() const = 0;
};

/// A steady pull, such as gravity or wind. The length of the direction scales it.
class GenericForce : public Modifier {
public:
    void Load(InputStream& stream) override;
    void Modify(Particle& particle, float dt) const override;
    Type GetType() const override { return kGenericForce; }

    Vector3f force{0, 1, 0};
    float strength = 9.8f;
    float weightFactor = 1;
};

/// Slows particles down, the larger ones faster.
class AirFriction : public Modifier {
public:
    void Load(InputStream& stream) override;
    void Modify(Particle& particle, float dt) const override;
    Type GetType() const override { return kAirFriction; }

    float coefficient = 1.2f;
    float sizeFactor = 1;
};

}  // namespace particle
