/*
 * Steps generators by hand, 30 steps to the second, and compares births, deaths, movement and
 * quads with numbers worked out beforehand. The fixture holds one GeneratorData with a point
 * space; a test changes it, builds a Generator from it and looks at the particles. All generators
 * draw on one pool of particles. The shapes are tested without a generator: their bytes are laid
 * out by hand, loaded, and asked to place a single particle at a given path time.
 */
#include "runtime/Generator.h"

#include <gtest/gtest.h>

#include "definition/GeneratorData.h"
#include "particle/EffectBytes.h"
#include "runtime/ParticleGL.h"
#include "runtime/QuadBatch.h"

using namespace particle;

namespace {

constexpr float kStep = 1.0f / 30;

class GeneratorTest : public testing::Test {
protected:
    GeneratorTest() { data.spaces.push_back(std::make_unique<PointGeneratorSpace>()); }

    static void step(Generator& generator, int steps) {
        while (steps-- > 0) generator.OnUpdate(kStep);
    }
    /// One particle, born in the first step, which has also moved it.
    Particle bornAndStepped(int steps) {
        // Slightly more than one particle a step, so the first step is sure to bear one, and a
        // younger one follows in each later step.
        data.behaviour.emissionRate = 31;
        Generator generator(data);
        step(generator, steps);
        // Returns a copy, because the generator ends with this function. Index 0 is the oldest
        // particle still alive.
        return *generator.spaces[0].particles.at(0);
    }

    GeneratorData data;
};

TEST_F(GeneratorTest, WaitsEmitsAndLoopsPastItsDelay) {
    data.behaviour.delay = 1;
    data.behaviour.life = 100;
    for (const bool loop : {false, true}) {
        data.behaviour.loop = loop;
        Generator generator(data);
        step(generator, 29);
        EXPECT_EQ(generator.emitted, 0);
        // Now 92 steps, or 3.067 s, have passed. The looping generator has gone back 2 s to an age
        // of 1.067, just past its delay of 1, so it does not wait again and emits 5 more in the
        // next 30 steps.
        step(generator, 63);
        EXPECT_EQ(generator.emitted, 10);
        EXPECT_NEAR(generator.age, loop ? 1.067 : 3.067, 0.001);
        step(generator, 30);
        EXPECT_EQ(generator.emitted, loop ? 15 : 10);
    }
}

TEST_F(GeneratorTest, ACappedPassEmitsOneMoreForEachSpace) {
    data.behaviour.unlimited = false;
    data.behaviour.emissionRate = 301;
    data.behaviour.life = 0;
    // With one space, 10 a step make 50 in five steps, and one more is born before the cap is
    // noticed: 51. With two spaces, 25 from each make 50 in the first step, and in the second each
    // still adds one: 52.
    for (const int expected : {51, 52}) {
        Generator generator(data);
        step(generator, 20);
        EXPECT_EQ(generator.emitted, expected);
        data.spaces.insert(data.spaces.begin(), std::make_unique<PointGeneratorSpace>());
        data.behaviour.emissionRate = 751;  // 25 a step: the first space crosses the cap in the second step.
    }
}

TEST_F(GeneratorTest, AllEffectsShareOnePool) {
    data.behaviour.maxParticles = 3000;
    data.behaviour.emissionRate = 1e9f;
    Generator greedy(data), late(data);
    step(greedy, 1);
    step(late, 1);
    EXPECT_EQ(greedy.emitted, 2000);
    EXPECT_EQ(late.emitted, 0);
    // About 33 million births were due in this step. They must not be saved up for the time when
    // the pool has room again.
    EXPECT_LT(late.spaces[0].carry, 1);
    // Gives all 2000 particles back, so the other generator can fill itself in a single step.
    greedy.Reset();
    step(late, 1);
    EXPECT_EQ(late.emitted, 2000);
}

TEST_F(GeneratorTest, ParticlesDieInTheirThirtiethStepUnlessKept) {
    EXPECT_EQ(bornAndStepped(29).frameCounter, 29);
    EXPECT_EQ(bornAndStepped(30).frameCounter, 29) << "the second has become the oldest";
    data.particleBehaviour.removeDead = false;
    // A particle that is kept goes on being stepped after its life is over, so its counter reaches
    // 40.
    EXPECT_EQ(bornAndStepped(40).frameCounter, 40);
}

TEST_F(GeneratorTest, ParticlesFollowTheirCurvesAndForces) {
    data.behaviour.speed = 30;
    data.particleBehaviour.size = listOf<FloatList>(EffectBytes().list({0, 1, 1, 0}));
    // A speed of 30 is one unit a step, hence 16. The sixteenth step reads the size curve at the
    // age of 15 steps, 0.5 s, where it is down to 0.5; half of the default size 2 is 1.
    const Particle coasting = bornAndStepped(16);
    EXPECT_NEAR(coasting.position.x, 16, 1e-4);
    EXPECT_NEAR(coasting.size, 1, 1e-4);

    data.modifiers.push_back(std::make_unique<AirFriction>());
    EXPECT_FLOAT_EQ(bornAndStepped(1).speed, 30 * 0.88f);

    data.behaviour.speed = 0;
    // Takes the place of the friction, so only the force acts. A particle at rest takes the
    // direction of the force and gains 9.8 / 30 of speed in one step.
    data.modifiers[0] = std::make_unique<GenericForce>();
    const Particle falling = bornAndStepped(1);
    EXPECT_EQ(falling.direction, (Vector3f{0, 1, 0}));
    EXPECT_FLOAT_EQ(falling.speed, 9.8f / 30);
}

TEST_F(GeneratorTest, AListThatHasNotStartedRepeatsTheLookupBeforeIt) {
    data.behaviour.speed = 7;
    // This list starts at 5 s, so at birth it yields the result of the lookup before it, the speed
    // of 7. Changing the order in which a newborn particle samples its lists would therefore
    // change its life. One step has already been taken off.
    data.behaviour.life = listOf<FloatList>(EffectBytes().list({0, 1}, 5));
    data.particleBehaviour.colour = listOf<ColorList>(EffectBytes().u8({1}).i16(1).f32({0, 1, 1, 1, 5}).u8({0, 0}));
    const Particle particle = bornAndStepped(1);
    EXPECT_FLOAT_EQ(particle.life, 7 - kStep);
    EXPECT_EQ(particle.colour, ColorValue{});
}

TEST_F(GeneratorTest, ANegativeOffsetWrapsToAPositiveOne) {
    data.behaviour.elevationRate = -400;
    Generator generator(data);
    data.behaviour.OnUpdate(generator, 0, 1);
    // Full turns leave -40 of the -400, and the offset kept is 40: the sign is dropped, so it is
    // not the 320 that would be the same angle.
    EXPECT_EQ(generator.elevationOffset, 40);
}

// Places one particle on a shape without running a generator. InitGeneratorSpace must come after
// LoadSpace, since it prepares the path from the loaded fields, and before InitParticle, which
// uses that path.
template <class Space>
Particle placed(const EffectBytes& bytes, float pathTime) {
    Space shape;
    auto stream = bytes.stream();
    shape.LoadSpace(stream);
    shape.InitGeneratorSpace(GeneratorBehaviour());
    ParticleSpace space(0);
    space.pathTime = pathTime;
    Particle particle;
    shape.InitParticle(particle, space);
    return particle;
}

/// The fields before a shape's own, for a position of (10, 20).
EffectBytes common(unsigned pathMode, float phase = 0, bool reverse = false, unsigned directionMode = 0) {
    // In order: a number the cases leave at 1, the position, the length of the path, its mode,
    // phase, reversal and direction mode. A shape's own fields must follow directly.
    return EffectBytes().f32({1, 10, 20, 0, 1}).u8({pathMode}).f32({phase}).u8({reverse, directionMode});
}

EffectBytes path(int points) {
    EffectBytes bytes = common(1).i16(points);
    for (int i = 0; i < points; ++i) bytes.f32({static_cast<float>(i), 0, 0});
    return bytes;
}

// The line is 60 long and takes 2 s, so it moves one unit each 1/30 s, and times between two such
// points count as the earlier one. At 2.51 s it is 0.51 s into its second run, on point 15: 10 +
// 15 = 25. Reversed, 0.49 s is read as 1.51 s, point 45, which gives 55. The rectangle has a way
// round of 120, so point 6 lies 12 down its first side.
TEST(GeneratorSpace, MovesTheBirthPlaceAlongItsShape) {
    const struct {
        const char* what;
        Particle particle;
        float x, y;
    } cases[] = {
        {"line forward", placed<LineGeneratorSpace>(common(1).f32({70, 20, 0}), 2.51f), 25, 20},
        {"line reversed", placed<LineGeneratorSpace>(common(1, 0, true).f32({70, 20, 0}), 0.49f), 55, 20},
        {"line on its way back", placed<LineGeneratorSpace>(common(2).f32({70, 20, 0}), 2.49f), 55, 20},
        {"rectangle, first side", placed<RectGeneratorSpace>(common(1).f32({30, 30}), 0.21f), 10, 32},
        {"rectangle, far corner", placed<RectGeneratorSpace>(common(1, 0.5f).f32({30, 30}), 0.01f), 40, 50},
        {"inside a flat rectangle", placed<RectGeneratorSpace>(common(3).f32({0.5f, 0}), 0), 10, 20},
        {"ellipse, a quarter round", placed<CircleGeneratorSpace>(common(1).f32({10, 4}), 0.51f), 10, 24},
        {"unknown mode", placed<CircleGeneratorSpace>(common(9).f32({10, 4}), 0.51f), 10, 20},
        {"45 points wrap after 30", placed<PathGeneratorSpace>(path(45), 1.11f), 3, 0},
        {"20 points stay on the last", placed<PathGeneratorSpace>(path(20), 5), 19, 0},
        {"no points", placed<PathGeneratorSpace>(path(0), 1), 10, 20},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.particle.position.x, c.x, 1e-3) << c.what;
        EXPECT_NEAR(c.particle.position.y, c.y, 1e-3) << c.what;
    }
    // At time 0 the particle sits at the right end of the ellipse, so mode 1 points it at the
    // centre and mode 2 away from it.
    EXPECT_EQ(placed<CircleGeneratorSpace>(common(1, 0, false, 1).f32({10, 4}), 0).direction, (Vector3f{-1, 0, 0}));
    EXPECT_EQ(placed<CircleGeneratorSpace>(common(1, 0, false, 2).f32({10, 4}), 0).direction, (Vector3f{1, 0, 0}));
}

TEST_F(GeneratorTest, AQuadShowsItsCellOfTheGrid) {
    data.render.columns = 4;
    data.render.rows = 2;
    data.render.ticksPerFrame = 3;
    data.behaviour.scaleY = 0.5f;
    data.behaviour.alpha = 0.2f;
    // Seven steps at 3 ticks a frame give frame 2, the third cell of the upper row: u from 0.5 to
    // 0.75, v from 0 to 0.5. The alpha of 0.2 becomes 51 of 255.
    Particle particle = bornAndStepped(7);
    QuadBatch batch(data, {100, 0});
    batch.Add(particle);
    const auto quad = batch.GetVertices();
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_EQ(quad[0].position, engine::Vec2(68, -16));
    EXPECT_EQ(quad[2].position, engine::Vec2(132, 16));
    EXPECT_EQ(engine::Vec2(quad[0].u, quad[0].v), engine::Vec2(0.5, 0));
    EXPECT_EQ(engine::Vec2(quad[2].u, quad[2].v), engine::Vec2(0.75, 0.5));
    EXPECT_EQ(quad[0].color.a, 51);

    // Eight cells of 3 ticks last 24 ticks, so 24 is the first count past the end. Add writes the
    // counter back into the particle: 0 when the frames loop, otherwise 23, which holds the last
    // cell.
    for (const auto& [loop, counter] : {std::pair{true, 0}, {false, 23}}) {
        data.render.loopFrames = loop;
        particle.frameCounter = 24;
        batch.Add(particle);
        EXPECT_EQ(particle.frameCounter, counter);
    }

    data.noColour = data.particleBehaviour.alignToDirection = true;
    particle.direction = {0, 1, 0};
    batch.Add(particle);
    EXPECT_EQ(batch.GetVertices().back().color, engine::kWhite);
    // The quad has turned a quarter, so half its width, 32, now lies along y.
    EXPECT_NEAR(batch.GetVertices().back().position.y, -32, 1e-4);
}

TEST_F(GeneratorTest, ABatchSkipsTheInvisibleAndStopsAtItsLimit) {
    Particle visible = bornAndStepped(1), invisible;
    // The limit is the smaller of maxParticles and 1000 quads; what is added beyond it is dropped.
    for (const auto& [most, quads] : {std::pair{50, 50}, {2000, 1000}}) {
        data.behaviour.maxParticles = most;
        QuadBatch batch(data, {});
        batch.Add(invisible);
        EXPECT_TRUE(batch.GetVertices().empty());
        for (int i = 0; i < 1200; ++i) batch.Add(visible);
        EXPECT_EQ(std::ssize(batch.GetVertices()), quads * 4);
    }
    EXPECT_EQ(BlendFunc(770, 771), (engine::Blend{770, 771, 1, 1}));
    EXPECT_EQ(BlendFunc(770, 1), (engine::Blend{770, 1, 770, 1}));
}

}  // namespace
