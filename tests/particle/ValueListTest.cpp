/*
 * Checks what a FloatList answers for a time, how far its random spread reaches, and how the
 * particle maths helpers take remainders and turns. EffectBytes lays out the raw bytes, listOf()
 * parses them, and GetValueAt() or a ListSampler reads the list.
 */
#include "definition/ValueList.h"

#include <gtest/gtest.h>

#include "particle/EffectBytes.h"

using namespace particle;

namespace {

TEST(ValueList, LooksUpItsTable) {
    constexpr float kUntouched = -7;
    // The late first key is the odd case: at 0.61 it gives 18, which is 0.6 of 30, where a
    // straight line between the keys at 0.5 and 1.5 would give 3.3.
    const struct {
        const char* what;
        EffectBytes bytes;
        float time, expected;
    } cases[] = {
        {"between keys", EffectBytes().list({0, 0, 1, 10}), 0.5f, 5},
        {"holds the last", EffectBytes().list({0, 0, 1, 10}), 2, 10},
        {"loops", EffectBytes().list({0, 0, 1, 10}, 0, true), 1.5f, 5},
        {"keys closer than a step", EffectBytes().list({0, 1, 0.02f, 5}), 0, 5},
        {"before its start", EffectBytes().list({0, 3}, 1), 0.5f, kUntouched},
        {"before a late first key", EffectBytes().list({0.5f, 0, 1.5f, 30}), 0.4f, 0},
        {"a late first key is read early", EffectBytes().list({0.5f, 0, 1.5f, 30}), 0.61f, 18},
        {"no keys", EffectBytes().list({}), 1, 0},
        {"keys a damaged time apart", EffectBytes().list({0, 2, 1e30f, 2}), 1e20f, 2},
    };
    for (const auto& c : cases) {
        float value = kUntouched;
        listOf<FloatList>(c.bytes).GetValueAt(c.time, value);
        EXPECT_FLOAT_EQ(value, c.expected) << c.what;
    }
}

TEST(ValueList, TheSpreadIsNotCentred) {
    ParticleUtil::InitUtil();
    const auto list = listOf<FloatList>(EffectBytes().u8({1}).i16(1).f32({0, 10, 0}).u8({0, 1}).i16(1).f32({0, 4}));
    float least = 100, most = 0;
    for (int i = 0; i < 2000; ++i) {
        const float value = ListSampler(0)(list);
        least = std::min(least, value);
        most = std::max(most, value);
    }
    // The draws run from about 8 to 16 for a key of 10, so their middle is 12: 2 down, but 6 up.
    EXPECT_NEAR(least, 8.1, 0.11);
    EXPECT_NEAR(most, 15.9, 0.11);
}

TEST(ParticleUtil, RemaindersAndTurns) {
    // The remainder keeps the sign of the dividend, and a divisor of 0 gives the dividend back.
    EXPECT_EQ(ParticleUtil::RemFloat(-400, 360), -40);
    EXPECT_EQ(ParticleUtil::RemFloat(7, 0), 7);

    constexpr float kQuarter = 1.5707964f;
    Vector3f v{1, 2, 3};  // About x (1, -3, 2), about y (2, -3, -1), about z (3, 2, -1).
    ParticleUtil::rotateOnAngleVector(v, kQuarter, kQuarter, kQuarter);
    EXPECT_NEAR(v.x, 3, 1e-5);
    EXPECT_NEAR(v.y, 2, 1e-5);
    EXPECT_NEAR(v.z, -1, 1e-5);
}

}  // namespace
