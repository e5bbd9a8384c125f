/*
 * Decodes packed Ogg files back to samples and measures them. One test builds a tiny tune and
 * checks the pitch and timing of its notes; the other goes through the finished package and checks
 * each sound's level, peak and ends. Both rely on decode(), which gives no samples for data that
 * it can't open.
 */
#include <gtest/gtest.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>

#include "sounds/Track.h"
#include "tools/pack/Workshop.h"

using namespace pack;

namespace {

/// The first channel.
Samples decode(std::string_view ogg) {
    // Each call takes bytes off the front of the view, and a count of 0 at its end tells the
    // library that the file is over. With no seek callback the data is read as a plain stream.
    const auto read = [](void* to, size_t, size_t count, void* from) {
        auto& rest = *static_cast<std::string_view*>(from);
        count = rest.copy(static_cast<char*>(to), count);
        rest.remove_prefix(count);
        return count;
    };
    OggVorbis_File file;
    if (ov_open_callbacks(&ogg, &file, nullptr, 0, {read}) != 0) return {};
    Samples samples;
    float** channels;
    for (long count; (count = ov_read_float(&file, &channels, 4096, nullptr)) > 0;)
        samples.insert(samples.end(), channels[0], channels[0] + count);
    ov_clear(&file);
    return samples;
}

// Slides a window of 0.15 seconds over the samples, adding the newest square and taking off the
// one that leaves. A steady level of 0.1 has a mean square of 0.01, which gives -20.
double loudestDecibels(const Samples& samples) {
    constexpr size_t kSpan = kSampleRate * 0.15;
    double energy = 0, loudest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        energy += samples[i] * samples[i] - (i < kSpan ? 0 : samples[i - kSpan] * samples[i - kSpan]);
        loudest = std::max(loudest, energy);
    }
    return 10 * std::log10(loudest / kSpan);
}

TEST(Sounds, NotesHaveTheirPitchAndTime) {
    const Texts files = Workshop(Texts{{"sounds/a.sound", R"(
instrument tone
    sine 1 length=0.5
sound s bar=1 loop=2
    tone "A4 . | . Bb5"
)"}}).build();
    const Samples samples = decode(files.at("Audio/sfx/s.ogg"));
    ASSERT_EQ(samples.size(), 2u * kSampleRate);
    // Counts upward crossings in a quarter of a second, so 440 Hz gives 110 of them and the result
    // moves in steps of 4. Crossing at 0.01 instead of zero keeps faint coding noise in a rest
    // from counting.
    const auto hertzFrom = [&](double seconds) {
        int rises = 0;
        for (size_t i = seconds * kSampleRate; i < (seconds + 0.25) * kSampleRate; ++i)
            rises += samples[i] < 0.01f && samples[i + 1] >= 0.01f;
        return rises * 4;
    };
    EXPECT_NEAR(hertzFrom(0.1), 440, 5);
    EXPECT_EQ(hertzFrom(1.1), 0);
    EXPECT_NEAR(hertzFrom(1.6), 932, 5);
}

TEST(Sounds, TheGamesOwnAreEvenlyLoudAndNeitherClipNorClick) {
    int count = 0;
    for (const auto& [name, bytes] : readPackage(VANTREL_PACKAGE)) {
        if (!name.ends_with(".ogg")) continue;
        SCOPED_TRACE(name);
        ++count;
        const Samples samples = decode(bytes);
        ASSERT_FALSE(samples.empty());
        EXPECT_LT(std::max(std::ranges::max(samples), -std::ranges::min(samples)), 0.9);
        EXPECT_NEAR(loudestDecibels(samples), -20, 7);
        // An effect starts and ends near silence, and a loop ends where it starts.
        EXPECT_NEAR(samples.back(), samples.front(), 0.05);
    }
    // Without this, a package with no sounds would pass, as the loop would check nothing.
    EXPECT_GE(count, 44);
}

}  // namespace
