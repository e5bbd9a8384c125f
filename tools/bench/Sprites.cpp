/*
 * Measures a scene in which every sprite moves and is sorted anew in each frame. The scene keeps
 * each sprite with its velocity and updates them all from one scheduled method.
 */
#include <cmath>

#include "Benchmarks.h"
#include "FrameMeter.h"
#include "core/Random.h"
#include "headless/Sandbox.h"
#include "render/Texture.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000, kFrames = 1200;
constexpr int kSide = 32, kPictures = 8;

/// Drifts its sprites across the window, the lower in front of the higher as on the map.
class Swarm : public Scene {
public:
    Swarm() {
        const std::vector<uint8_t> pixels(kSide * kPictures * kSide * 4, 160);
        Texture* sheet = Texture::fromPixels(kSide * kPictures, kSide, pixels);
        for (int i = 0; i < kSprites; ++i) {
            // Deals out the pictures of the sheet in turn: sprite 9 gets the second one, at x 32.
            SpriteFrame* frame = SpriteFrame::fromTexture(sheet, {i % kPictures * kSide, 0, kSide, kSide});
            const Vec2 start{Random::fraction() * width(), Random::fraction() * height()};
            members_.push_back(
                {addAt(make<Sprite>(frame), start), {Random::between(10, 90), Random::between(60, 180)}});
        }
        schedule(&Swarm::drift);
    }

private:
    struct Member {
        Sprite* sprite;
        Vec2 velocity;
    };

    void drift(float seconds) {
        for (const auto& [sprite, velocity] : members_) {
            const Vec2 next = sprite->position() + velocity * seconds;
            // The velocities are positive, so sprites leave only at the far edges, where fmod
            // brings them back in; it would leave a negative coordinate negative.
            sprite->setPosition({std::fmod(next.x, width()), std::fmod(next.y, height())});
            // Uses the position after wrapping. A sprite at height 100 gets -100 and so lies in
            // front of one at 300, with -300.
            sprite->setZOrder(-static_cast<int>(sprite->position().y));
        }
    }

    std::vector<Member> members_;
};

}  // namespace

Json benchmarkSprites(Sandbox& sandbox) {
    Director::showScene(make<Swarm>());
    FrameMeter meter(sandbox.game());
    meter.playFrames(kFrames);
    return meter.results();
}
