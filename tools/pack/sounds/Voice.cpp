/*
 * Renders one voice line into samples. For each sample an oscillator is read at a running phase,
 * then passes through the optional low-pass, high-pass and drive, and is finally scaled by the
 * envelope and tremolo. Glides follow the share of the voice's length that has passed, while
 * wobbles follow time or, for fm, the phase. The same line, note and seed give the same noise, as
 * the generator starts from the seed alone.
 */
#include "sounds/Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace pack {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kLongestVoice = 30;
/// A decay is the time in which a voice falls to a hundredth.
const double kDecayExponent = std::log(100.0);

// The order must match kNames in waveOf, which turns a position there into a Wave.
enum class Wave { Sine, Triangle, Saw, Square, Noise };

Wave waveOf(const Line& voice) {
    constexpr std::string_view kNames[] = {"sine", "triangle", "saw", "square", "noise"};
    const auto found = std::ranges::find(kNames, voice.word(0));
    if (found == std::end(kNames)) voice.fail("there is no wave or instrument '" + voice.word(0) + "'");
    return Wave(found - kNames);
}

/// A frequency that glides through its values in equal times, evenly to the ear.
class Glide {
public:
    Glide(const Line& voice, const std::string& list) {
        for (const auto& item : split(list, ',')) {
            // Values above 0 are needed because at() works with the ratio of neighbours.
            if (values_.emplace_back(voice.toNumber(item)) <= 0) voice.fail("a frequency must be above 0");
        }
    }

    explicit operator bool() const { return !values_.empty(); }

    // Needs at least one value, so callers test the glide first. With 440,220,110 a progress of
    // 0.25 is place 0.5, halfway in pitch from 440 to 220, about 311. Past 1, during the release,
    // the last value holds.
    double at(double progress) const {
        const double place = progress * (values_.size() - 1);
        const size_t index = place;
        if (index + 1 >= values_.size()) return values_.back();
        return values_[index] * std::pow(values_[index + 1] / values_[index], place - index);
    }

private:
    std::vector<double> values_;
};

/// `key=RATE,DEPTH`.
struct Wobble {
    double rate = 0, depth = 0;

    Wobble(const Line& voice, const std::string& key) {
        if (!voice.has(key)) return;
        const auto values = voice.numbers(key);
        if (values.size() != 2) voice.fail("'" + key + "=' takes two numbers");
        rate = values[0];
        depth = values[1];
    }
    double at(double time) const { return depth == 0 ? 0 : depth * std::sin(kTurn * rate * time); }
};

/// A two-pole state-variable filter, which stays stable while its frequency moves.
class Filter {
public:
    struct Bands {
        double low, high;
    };

    Bands split(double input, double hertz, double resonance) {
        // The tangent grows without bound towards half the sample rate, so the frequency stops at
        // 0.45 of the rate, 19845 Hz.
        const double g = std::tan(std::numbers::pi * std::min(hertz / kSampleRate, 0.45)), damping = 1 / resonance;
        // The high band depends on the band and low of this same sample. This is that equation
        // solved for it, so no delay enters the loop.
        const double high = (input - (damping + g) * band_ - low_) / (1 + g * (g + damping));
        const double band = g * high + band_, low = g * band + low_;
        // The state carries over to the next sample, so each filter needs its own object and one
        // call per sample, in order.
        band_ = g * high + band;
        low_ = g * band + low;
        return {low, high};
    }

private:
    double band_ = 0, low_ = 0;
};

/// With its jump rounded over two samples, which keeps high notes from aliasing.
double saw(double phase, double step) {
    phase -= std::floor(phase);
    double value = 2 * phase - 1;
    if (phase < step) value += std::pow(1 - phase / step, 2);
    if (phase > 1 - step) value -= std::pow(1 - (1 - phase) / step, 2);
    return value;
}

double oscillate(Wave wave, double phase, double step, std::minstd_rand& chance) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTurn * phase);
        // Like the sine it is 0 at phase 0, 1 at a quarter and -1 at three quarters.
        case Wave::Triangle: return 1 - 4 * std::abs(phase - 0.25 - std::floor(phase + 0.25));
        // The half turn makes the wave start at 0 and not at its jump.
        case Wave::Saw: return saw(phase + 0.5, step);
        // Two saws half a turn apart differ by 1 in the first half and by -1 in the second, and
        // both edges are rounded by saw().
        case Wave::Square: return saw(phase + 0.5, step) - saw(phase, step);
        case Wave::Noise: break;
    }
    return 2.0 * chance() / chance.max() - 1;
}

}  // namespace

Samples synthesise(const Line& voice, const Note& note, unsigned seed) {
    voice.allow("at gain repeat length attack decay release low high resonance fm vibrato tremolo drive");
    const Wave wave = waveOf(voice);
    const Glide pitch(voice, voice.words.size() > 1 ? voice.words[1] : "1");
    const Glide low(voice, voice.text("low", "")), high(voice, voice.text("high", ""));
    // Vibrato and tremolo are read by time, so their rates are in hertz. The fm is read by the
    // phase, so its rate is a multiple of the voice's own frequency and follows its pitch.
    const Wobble fm(voice, "fm"), vibrato(voice, "vibrato"), tremolo(voice, "tremolo");
    // A decaying voice lasts its decay unless told otherwise, whatever the length of the note.
    const double decay = voice.number("decay", 0), length = voice.number("length", decay > 0 ? decay : note.seconds);
    const double attack = voice.number("attack", 0.002), release = voice.number("release", 0.02);
    const double resonance = voice.number("resonance", 0.7), drive = voice.number("drive", 0);
    // Length, attack, release and resonance are all divided by further down, so none may be 0.
    if (!pitch || std::min({length, attack, release, resonance}) <= 0 || length + release > kLongestVoice)
        voice.fail("a pitch, a time or the resonance is out of range");

    Samples samples((length + release) * kSampleRate);
    std::minstd_rand chance(seed * 7919 + 12345);
    Filter lowPass, highPass;
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double time = double(i) / kSampleRate, progress = time / length;
        // With decay=0.5 the voice is at a tenth after 0.25 seconds and at a hundredth after 0.5.
        const double fading = decay > 0 ? std::exp(-kDecayExponent * time / decay) : 1;
        const double step = note.hertz * pitch.at(progress) * (1 + vibrato.at(time)) / kSampleRate;
        // The modulation fades with the note, as the overtones of anything struck do.
        double value = oscillate(wave, phase + fm.at(phase) * fading / kTurn, step, chance);
        // Adding up steps keeps the wave unbroken while glide and vibrato change the frequency.
        phase += step;
        if (low) value = lowPass.split(value, low.at(progress), resonance).low;
        if (high) value = highPass.split(value, high.at(progress), resonance).high;
        // The drive comes before the envelope, so a quieter voice is not distorted less.
        if (drive > 0) value = std::tanh(value * drive);
        // The gate rises from 0 over the attack, and the release begins only when the length is
        // over.
        const double gate = std::min(1.0, time / attack) * std::min(1.0, (length + release - time) / release);
        samples[i] = value * gate * fading * (1 + tremolo.at(time));
    }
    return samples;
}

}  // namespace pack
