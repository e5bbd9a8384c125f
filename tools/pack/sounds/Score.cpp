/*
 * Turns a sound statement into a track of samples. Each child line that names an instrument is a
 * part: its bars become timed events, each event's chord is split into notes, and each note is
 * played by all of the instrument's voices. Other child lines are played directly as one voice.
 * Everything is mixed into one shared track, and a running seed gives each synthesised voice its
 * own noise.
 */
#include "sounds/Score.h"

#include <cmath>

#include "sounds/Voice.h"

namespace pack {
namespace {

constexpr double kHeldShare = 0.92;  // of a note's time; the rest is the breath before the next

/// "C4", "F#3" or "Bb5"; "x" is a stroke on something without a pitch.
double hertzOf(std::string_view name, const Line& part) {
    // With 1 hertz the voice's own pitch, which multiplies the note's, counts as plain hertz.
    if (name == "x") return 1;
    // The position in this string is the number of semitones above C: D is at 2, F at 5, B at 11.
    const size_t letter = name.size() < 2 ? name.npos : std::string_view("C D EF G A B").find(name[0]);
    if (letter == name.npos) part.fail("'" + std::string(name) + "' is not a note");
    const int accidental = (name[1] == '#') - (name[1] == 'b');
    // Semitones from A4, which is 440 Hz: C4 gives 12 * 0 + 0 + 0 - 9 = -9, about 261.6 Hz.
    const double semitones = 12 * (part.toNumber(name.substr(accidental ? 2 : 1)) - 4) + int(letter) + accidental - 9;
    return 440 * std::exp2(semitones / 12 + part.number("octave", 0));
}

struct Event {
    std::string chord;
    double start, seconds;
};

/// The steps of a bar share its time evenly. "-" holds the note before, "." is a rest.
void readBar(const std::string& bar, double start, double seconds, std::vector<Event>& events) {
    auto steps = split(bar, ' ');
    std::erase(steps, "");
    for (size_t i = 0; i < steps.size(); ++i) {
        const double each = seconds / steps.size();
        // The list is shared by all bars of a part, so a "-" that opens a bar lengthens the last
        // event of the bar before. In a bar of 1 second, "C4 - . E4" gives C4 half a second and
        // starts E4 at 0.75. With no event to hold, "-" is stored as a chord and hertzOf refuses
        // it.
        if (steps[i] == "-" && !events.empty()) {
            events.back().seconds += each;
        } else {
            events.push_back({steps[i], start + i * each, each});
        }
    }
}

std::vector<Event> eventsOf(const Line& part, double barSeconds) {
    std::string notes = part.words.size() > 1 ? part.words[1] : "";
    for (const Line& more : part.children) notes += (notes.empty() ? "" : "|") + more.word(0);
    std::vector<Event> events;
    double bar = part.number("from", 0);
    for (int round = 0; round < part.number("times", 1); ++round) {
        // A part without notes is one stroke per bar. The bar number runs on through the rounds.
        for (const auto& steps : split(notes.empty() ? "x" : notes, '|'))
            readBar(steps, bar++ * barSeconds, barSeconds, events);
    }
    // Rests go only now, because a "-" after a rest must lengthen the rest and not the note before
    // it.
    std::erase_if(events, [](const Event& event) { return event.chord == "."; });
    return events;
}

class Performance {
public:
    void playVoice(const Line& voice, const Note& note, double start, double gain, double pan) {
        const auto repeat = voice.has("repeat") ? voice.numbers("repeat") : std::vector{1.0, 0.0};
        if (repeat.size() != 2) voice.fail("'repeat=' takes a count and the seconds between");
        for (int i = 0; i < repeat[0]; ++i) {
            const double time = start + voice.number("at", 0) + i * repeat[1];
            // Track::mix turns the time into an unsigned sample index, so a negative one must not
            // get there.
            if (time < 0) voice.fail("this starts before the sound does");
            track.mix(synthesise(voice, note, ++seed_), time, gain * voice.number("gain", 1), pan);
        }
    }

    void playPart(const Line& part, const Line& instrument, double barSeconds) {
        part.allow("at from times bar gain pan octave");
        for (const Event& event : eventsOf(part, part.number("bar", barSeconds))) {
            for (const auto& name : split(event.chord, '+')) {
                const Note note{hertzOf(name, part), event.seconds * kHeldShare};
                for (const Line& voice : instrument.children) {
                    try {
                        playVoice(voice, note, part.number("at", 0) + event.start, part.number("gain", 1),
                                  part.number("pan", 0));
                    } catch (const Error& fault) {
                        throw Error(fault, part.where);
                    }
                }
            }
        }
    }

    Track track;

private:
    unsigned seed_ = 0;
};

}  // namespace

Track perform(const Line& sound, const Instruments& instruments) {
    Performance performance;
    for (const Line& line : sound.children) {
        if (instruments.contains(line.word(0))) {
            performance.playPart(line, instruments.at(line.word(0)), sound.number("bar", 1));
        } else {
            performance.playVoice(line, {}, 0, 1, 0);
        }
    }
    // A member of a local object is not moved by itself on return; without the move the samples
    // would be copied.
    return std::move(performance.track);
}

}  // namespace pack
