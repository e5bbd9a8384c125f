#pragma once

#include <array>
#include <string>
#include <vector>

namespace pack {

/// Effects advance in steps of this many seconds.
inline constexpr double kEffectStep = 1.0 / 30;

inline std::string texturePath(const std::string& name) { return "particles/" + name + ".png"; }

/// One generator of an effect, in the units of the effect file: y grows downwards, angles are radians from the x axis,
/// and size 1 is 32 points.
struct EffectLayer {
    /// A value that is drawn by lot for each particle.
    struct Range {
        double least = 0, most = 0;
    };
    /// Keys spread evenly over a particle's life; none leave the value alone.
    template <class Value>
    using Curve = std::vector<Value>;
    using Colour = std::array<double, 3>;

    // The numbers are the file's.
    enum class Shape { Point = 0, Line = 1, Box = 2, Ellipse = 3 };
    enum class Placing { OnOutline = 0, AlongOutline = 1, Inside = 3 };
    enum class Heading { ByAngle = 0, Inward = 1, Outward = 2 };

    std::string texture;
    bool additive = false;
    int frameColumns = 1, frameRows = 1;

    Shape shape = Shape::Point;
    Placing placing = Placing::OnOutline;
    Heading heading = Heading::ByAngle;
    double x = 0, y = 0;
    /// A line's end as seen from its start, a box's sides or an ellipse's radii.
    double extentX = 0, extentY = 0;
    /// Copies of the shape whose birth places run along the outline, evenly apart, once in `orbit` seconds.
    int arms = 1;
    double orbit = 2;

    double delay = 0, duration = 0, life = 1;
    /// For each arm, a second.
    double rate = 0;
    int maxParticles = 1;
    bool emitsForever = false;
    /// The particles never die, and their curves repeat.
    bool stays = false;

    Range direction, speed, size, angle, spin;
    double stretchX = 1, stretchY = 1, swirl = 0;
    bool aligned = false;
    double forceX = 0, forceY = 0, drag = 0;
    Curve<double> fade, grow;
    Curve<Colour> colours;
};

struct Effect {
    std::string name;
    std::vector<EffectLayer> layers;
};

}  // namespace pack
