/*
 * Draws every number from one generator, seeded from the clock on first use.
 */
#include "core/Random.h"

#include <random>

#include "core/Clock.h"

namespace engine::Random {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 instance(Clock::microseconds());
    return instance;
}

}  // namespace

void seed(uint64_t value) { generator().seed(value); }

int next() { return static_cast<int>(generator()() >> 33); }

// Dropping 7 of 31 bits leaves 24, which a float holds exactly, so the result cannot round up to
// 1.
float fraction() { return static_cast<float>(next() >> 7) / (1 << 24); }

}  // namespace engine::Random
