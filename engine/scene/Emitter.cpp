/*
 * Plays a single burst of particles described by a property list. All particles are born in
 * `init`, `update` moves and ages them and drops the dead, and the node leaves its parent once
 * none is left. What the particles have in common stays in a recipe that is read once for each
 * path; `draw` works out size and colour from a particle's age and sends each one as a quad.
 */
#include "scene/Emitter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "core/Random.h"
#include "core/Text.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "storage/PropertyList.h"

namespace engine {
namespace {

constexpr int kMostParticles = 500;

struct Range {
    float least = 0, most = 0;

    float pick() const { return std::lerp(least, most, Random::fraction()); }
};

Range toRange(const Json& value) {
    const std::string text = value.asString();
    const auto numbers = split(text, ",");
    // A single number serves as both ends, so "5" always picks 5, while "2,8" picks between 2 and
    // 8.
    return numbers.empty() ? Range() : Range{toFloat(numbers.front()), toFloat(numbers.back())};
}

Color toColor(const Json& value) {
    const std::string text = value.asString();
    const auto numbers = split(text, ",");
    return numbers.size() == 4 ? Color(toInt(numbers[0]), toInt(numbers[1]), toInt(numbers[2]), toInt(numbers[3]))
                               : kClear;
}

Color blend(Color from, Color to, float progress) {
    // The cast cuts off the fraction: halfway from 255 to 0 is 127.
    const auto channel = [=](int a, int b) { return static_cast<int>(std::lerp(a, b, progress)); };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

// Zero degrees points up and angles grow clockwise: 90 gives (1, 0).
Vec2 heading(float degrees) { return {std::sin(toRadians(degrees)), std::cos(toRadians(degrees))}; }

}  // namespace

struct Emitter::Recipe {
    explicit Recipe(const Json& list)
        : texture(list.has("texture") ? Texture::load(list["texture"].asString()) : nullptr),
          additive(list["additive"].asBool()),
          count(texture ? std::clamp(list["count"].asInt(), 0, kMostParticles) : 0),
          life(toRange(list["life"])),
          direction(toRange(list["direction"])),
          speed(toRange(list["speed"])),
          size(toRange(list["size"])),
          spin(toRange(list["spin"])),
          gravity(list["gravity"].asFloat()),
          friction(list["friction"].asFloat()),
          growth(list["growth"].asFloat()),
          from(toColor(list["from"])),
          to(toColor(list["to"])) {}

    /// Every shell that lands asks for the same few files.
    static const Recipe& cached(const std::string& path) {
        // Emitters keep a pointer to their recipe, so its address must not change. A std::map
        // leaves its entries in place when others are added, and nothing is erased here.
        auto& recipes = immortal<std::map<std::string, Recipe>>();
        const auto found = recipes.find(path);
        return found != recipes.end() ? found->second : recipes.emplace(path, readPropertyList(path)).first->second;
    }

    // Must stay declared before `count`, whose initialiser reads it: members are initialised in
    // the order of declaration. Without a texture the count is 0.
    Ref<Texture> texture;
    bool additive;
    int count;
    Range life, direction, speed, size, spin;
    float gravity, friction, growth;
    Color from, to;
};

bool Emitter::init(const std::string& path) {
    recipe_ = &Recipe::cached(path);
    particles_.resize(recipe_->count);
    for (Particle& particle : particles_) {
        const Vec2 direction = heading(recipe_->direction.pick());
        particle = {.velocity = direction * recipe_->speed.pick(),
                    .life = recipe_->life.pick(),
                    .size = recipe_->size.pick(),
                    .angle = Range{0, 360}.pick(),
                    .spin = recipe_->spin.pick()};
    }
    schedule(&Emitter::update);
    return true;
}

void Emitter::update(float seconds) {
    // Exponential decay makes the loss independent of the frame rate: two steps of half a second
    // keep as much speed as one of a second.
    const float keptSpeed = std::exp(-recipe_->friction * seconds);
    for (Particle& particle : particles_) {
        particle.velocity = particle.velocity * keptSpeed - Vec2(0, recipe_->gravity * seconds);
        particle.position += particle.velocity * seconds;
        particle.angle += particle.spin * seconds;
        particle.age += seconds;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
    // A recipe without particles also ends here, at the first update.
    if (particles_.empty()) removeFromParent();
}

void Emitter::draw(Renderer& renderer) {
    for (const Particle& particle : particles_) {
        // A life of zero would divide by zero, so such a particle is shown in its final state
        // until the next update removes it.
        const float progress = particle.life > 0 ? particle.age / particle.life : 1;
        // Half the particle's height, pointing to its top. Size 20 with growth 0.5 is at half its
        // life 20 * 0.75 / 2 = 7.5 long.
        const Vec2 up = heading(particle.angle) * (particle.size * std::lerp(1.0f, recipe_->growth, progress) / 2);
        const Vec2 right{up.y, -up.x};
        const Color color = blend(recipe_->from, recipe_->to, progress);
        const auto corner = [&](float u, float v) {
            // Maps 0 to 1 onto -1 to 1 around the centre. v is 0 at the picture's top, so its sign
            // is turned: corner(0, 0) lies at the top left.
            return Vertex{particle.position + right * (2 * u - 1) + up * (1 - 2 * v), u, v, color};
        };
        const std::array quad{corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)};
        renderer.drawQuads(recipe_->texture, quad, recipe_->additive ? kAdditiveBlend : kAlphaBlend);
    }
}

}  // namespace engine
