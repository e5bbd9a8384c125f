#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "definition/GeneratorData.h"
#include "runtime/Generator.h"
#include "runtime/ParticleSpace.h"
#include "runtime/QuadBatch.h"

// This test program counts the allocations that are made while `counting` is set.
namespace {
thread_local bool counting = false;
thread_local int allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// The compiler takes these for frees of what the standard operator new made.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

using namespace particle;

namespace {

TEST(Allocation, AFullPoolStepsAndDrawsWithoutAllocating) {
    ParticleSpace::Init();
    GeneratorData data;
    data.spaces.push_back(std::make_unique<PointGeneratorSpace>());
    data.behaviour.maxParticles = ParticleSpace::kPoolSize;
    data.behaviour.emissionRate = FloatList{1e6f};
    data.behaviour.life = FloatList{0.5f};  // So that particles die and are born again all the time.
    Generator generator(data);

    int quads = 0;
    counting = true;
    generator.OnUpdate(1.0f / 30);
    EXPECT_EQ(ParticleSpace::GetLiveCount(), ParticleSpace::kPoolSize);
    for (int frame = 0; frame < 60; ++frame) {
        generator.OnUpdate(1.0f / 30);
        QuadBatch batch(data, {});
        for (Particle* particle : generator.spaces[0].particles) batch.Add(*particle);
        quads += static_cast<int>(batch.GetVertices().size() / QuadBatch::kVerticesPerQuad);
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(quads, 0);
    EXPECT_EQ(ParticleSpace::GetLiveCount(), ParticleSpace::kPoolSize) << "the dead were replaced";
    generator.Reset();
}

}  // namespace
