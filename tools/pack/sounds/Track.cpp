/*
 * Mixes voices into two channels of float samples and finishes the result: reverberation, a
 * seamless loop or a trimmed end, then loudness. Both channels keep the same length, since size()
 * asks only the left one. Levelling comes last, because adding a room or folding a loop changes
 * the loudness, and it needs a track that is not silent.
 */
#include "sounds/Track.h"

#include <algorithm>
#include <cmath>

namespace pack {
namespace {

// In this time the longest echo goes round about 25 times, and 0.76 to the power 25 is about a
// thousandth.
constexpr double kRoomSeconds = 1.2;
constexpr size_t kEchoDelays[] = {1201, 1361, 1523, 1697, 1877, 2063}, kDiffuserDelays[] = {331, 479, 641};
constexpr float kEchoFeedback = 0.76f, kEchoDamping = 0.35f, kDiffusion = 0.55f;
/// Vorbis overshoots a little, so the ceiling leaves it room.
constexpr float kKnee = 0.45f, kCeiling = 0.75f;
constexpr float kInaudibleShare = 0.004f;
constexpr size_t kFadeSamples = kSampleRate / 50;

/// Parallel damped echoes, then all-pass filters that smear them. `spread` makes the two ears differ.
Samples reverberation(const Samples& dry, size_t spread) {
    Samples wet(dry.size());
    for (const size_t delay : kEchoDelays) {
        Samples ring(delay + spread);
        float damped = 0;
        for (size_t i = 0; i < dry.size(); ++i) {
            // The slot holds what was written one ring length ago, so it has to be read before it
            // is overwritten below.
            float& echo = ring[i % ring.size()];
            wet[i] += echo / std::size(kEchoDelays);
            // A low-pass in the feedback path, 0.65 of the new value and 0.35 of the last, so high
            // tones die away sooner with each round.
            damped = std::lerp(echo, damped, kEchoDamping);
            echo = dry[i] + damped * kEchoFeedback;
        }
    }
    for (const size_t delay : kDiffuserDelays) {
        Samples ring(delay + spread);
        for (size_t i = 0; i < wet.size(); ++i) {
            const float held = ring[i % ring.size()], fed = wet[i] + held * kDiffusion;
            ring[i % ring.size()] = fed;
            wet[i] = held - fed * kDiffusion;
        }
    }
    return wet;
}

float limited(float sample) {
    const float excess = std::abs(sample) - kKnee, room = kCeiling - kKnee;
    // Up to the knee nothing changes. Above it the curve leaves with slope 1 and approaches the
    // ceiling: 0.75 has an excess of 0.3 and becomes 0.45 + 0.3 * tanh(1), about 0.68.
    return excess <= 0 ? sample : std::copysign(kKnee + room * std::tanh(excess / room), sample);
}

}  // namespace

void Track::resize(size_t size) {
    for (auto& channel : channels_) channel.resize(size);
}

void Track::mix(const Samples& samples, double seconds, double gain, double pan) {
    const size_t start = std::lround(seconds * kSampleRate);
    resize(std::max(size(), start + samples.size()));
    for (int side = 0; side < 2; ++side) {
        // The squares of the two shares add up to 2, which keeps the power the same across the
        // pan: the middle gives 1 and 1, the far left about 1.41 and 0.
        const float share = gain * std::sqrt(side ? 1 + pan : 1 - pan);
        for (size_t i = 0; i < samples.size(); ++i) channels_[side][start + i] += samples[i] * share;
    }
}

void Track::addRoom(double share) {
    // The added silence gives the echoes of the last sounds room to die away.
    resize(size() + kRoomSeconds * kSampleRate);
    for (int side = 0; side < 2; ++side) {
        const Samples wet = reverberation(channels_[side], side * 29);
        for (size_t i = 0; i < size(); ++i) channels_[side][i] += wet[i] * share;
    }
}

void Track::closeLoop(double seconds) {
    const size_t length = std::lround(seconds * kSampleRate);
    for (auto& channel : channels_) {
        // A tail longer than the loop wraps more than once: with a loop of 2 seconds, second 4
        // lands on second 0 as well. The length must be above 0.
        for (size_t i = length; i < channel.size(); ++i) channel[i % length] += channel[i];
    }
    resize(length);
}

void Track::trim() {
    const Samples& left = channels_[0];
    const float floor = std::ranges::max(left) * kInaudibleShare;
    size_t end = size();
    while (end > 0 && std::abs(left[end - 1]) < floor) --end;
    // The fade lies behind the last sample that was loud enough. This also leaves at least
    // kFadeSamples samples, so the index below cannot drop under 0.
    resize(end + kFadeSamples);
    for (auto& channel : channels_) {
        for (size_t i = 0; i < kFadeSamples; ++i) channel[size() - 1 - i] *= float(i) / kFadeSamples;
    }
}

double Track::loudestPower(double window) const {
    constexpr double kBassTracking = 0.012;  // the ear makes little of what is below about 85 Hz
    const size_t span = window * kSampleRate;
    // Running totals, so that any stretch costs one subtraction: with a span of 3, samples 2 to 4
    // are energy[5] - energy[2].
    std::vector<double> energy(size() + 1);
    double bass = 0, loudest = 0;
    for (size_t i = 0; i < size(); ++i) {
        const double sample = (channels_[0][i] + channels_[1][i]) / 2;
        bass += (sample - bass) * kBassTracking;
        energy[i + 1] = energy[i] + (sample - bass) * (sample - bass);
        loudest = std::max(loudest, energy[i + 1] - energy[i < span ? 0 : i + 1 - span]);
    }
    // The division is by the whole window even when the sound is shorter: 0.05 seconds in a window
    // of 0.15 count as a third of their power.
    return loudest / span;
}

bool Track::isSilent() const { return loudestPower(1) == 0; }

void Track::level(double decibels, double window) {
    // The root turns power into amplitude: a power of 0.04 is 0.2, and -20 decibels ask for 0.1,
    // so the gain is 0.5.
    const float gain = std::pow(10, decibels / 20) / std::sqrt(loudestPower(window));
    for (auto& channel : channels_) {
        for (float& sample : channel) sample = limited(sample * gain);
    }
}

}  // namespace pack
