#pragma once

#include "definition/ListObject.h"

namespace particle {

struct GeneratorBehaviour;
struct Particle;
class ParticleSpace;

/// The shape on which particles are born. Its outline is sampled once, when the file is read.
class GeneratorSpace {
public:
    /// The kind bytes of the effect file.
    enum Kind { kPoint = 0, kLine = 1, kRect = 2, kCircle = 3, kPath = 4 };
    enum PathMode { kAnywhereOnOutline = 0, kForward = 1, kBackAndForth = 2, kInside = 3 };
    enum DirectionMode { kEmissionAngles = 0, kToCentre = 1, kFromCentre = 2 };

    virtual ~GeneratorSpace() = default;

    /// Reads the fields that follow the kind byte.
    virtual void LoadSpace(InputStream& stream);
    virtual void InitGeneratorSpace(const GeneratorBehaviour&) {}
    /// Sets the particle's position and, if the shape decides it, its direction; otherwise that is zero.
    void InitParticle(Particle& particle, ParticleSpace& space) const;

    const Kind kind;
    /// This space's share of the generator's rate.
    float rateWeight = 1;
    Vector3f position;
    ListObject<Vector3f> outline;
    /// One pass along the outline, as a multiple of the behaviour's duration.
    float cycleScale = 1;
    uint8_t pathMode = kAnywhereOnOutline;
    float phase = 0;
    bool reverse = false;
    uint8_t directionMode = kEmissionAngles;
    Vector3f centre;

protected:
    explicit GeneratorSpace(Kind spaceKind) : kind(spaceKind) {}
    virtual Vector3f SpotInside() const { return position; }

private:
    Vector3f BirthPlace(float& pathTime) const;
    float ForwardTime(float& pathTime) const;
    float BackAndForthTime(float& pathTime) const;
};

class PointGeneratorSpace : public GeneratorSpace {
public:
    PointGeneratorSpace() : GeneratorSpace(kPoint) {}
};

/// From the position to `end`.
class LineGeneratorSpace : public GeneratorSpace {
public:
    LineGeneratorSpace() : GeneratorSpace(kLine) { position = {-50, 0, 0}; }
    void LoadSpace(InputStream& stream) override;
    void InitGeneratorSpace(const GeneratorBehaviour& behaviour) override;

    Vector3f end{50, 0, 0};
};

/// The position is the corner with the smallest coordinates.
class RectGeneratorSpace : public GeneratorSpace {
public:
    RectGeneratorSpace() : GeneratorSpace(kRect) {}
    void LoadSpace(InputStream& stream) override;
    void InitGeneratorSpace(const GeneratorBehaviour& behaviour) override;

    float width = 100;
    float height = 100;

private:
    Vector3f SpotInside() const override;
};

/// An ellipse around the position.
class CircleGeneratorSpace : public GeneratorSpace {
public:
    CircleGeneratorSpace() : GeneratorSpace(kCircle) {}
    void LoadSpace(InputStream& stream) override;
    void InitGeneratorSpace(const GeneratorBehaviour& behaviour) override;

    float radiusX = 50;
    float radiusY = 50;

private:
    Vector3f SpotInside() const override;
    Vector3f PointAt(float angle, float reachX, float reachY) const;
    void SampleOutline(int sampleCount, int samplesPerTurn);
};

/// Points given one by one, a step apart.
class PathGeneratorSpace : public GeneratorSpace {
public:
    PathGeneratorSpace() : GeneratorSpace(kPath) {}
    void LoadSpace(InputStream& stream) override;
};

}  // namespace particle
