#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {

/// A single burst of particles that move and scale with the node, which leaves its parent when the last one has died.
///
/// It is read from a property list with these keys. A range is "least,most" or one number; a missing value is 0.
///
///     texture, additive, count
///     life                 range, seconds
///     direction            range, degrees clockwise from straight up
///     speed                range, points a second
///     gravity, friction    points a second squared, downwards; how fast the speed dies away
///     size, growth         range, points; the factor by which it has grown when it dies
///     spin                 range, degrees a second
///     from, to             "red,green,blue,alpha" at birth and at death, each up to 255
class Emitter : public Node {
public:
    /// A file that is missing gives a burst of nothing.
    bool init(const std::string& path);

    int particleCount() const { return static_cast<int>(particles_.size()); }
    void update(float seconds);
    void draw(Renderer& renderer) override;

private:
    struct Recipe;
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 0, size = 0, angle = 0, spin = 0;
    };

    const Recipe* recipe_ = nullptr;
    std::vector<Particle> particles_;
};

}  // namespace engine
