/*
 * Plans one output action for each sound or music statement and, when it runs, renders, levels and
 * encodes the audio. Planning first gathers the statements of all files, then gives each sound the
 * instruments it names and a fingerprint of everything it depends on. The action performs the
 * sound, shapes its end, sets its loudness and writes the Ogg files.
 */
#include "sounds/Sounds.h"

#include "core/Files.h"
#include "sounds/Score.h"

namespace pack {
namespace {

struct Kind {
    const char* folder;
    int channels;
    double decibels;  ///< of the loudest stretch
    double window;    ///< the seconds of that stretch
};
constexpr Kind kEffect{"Audio/sfx/", 1, -18, 0.15}, kMusic{"Audio/music/", 2, -23, 3};

void record(const Line& sound, const Instruments& instruments, Output& output) {
    sound.allow("bar loop room level");
    const Kind& kind = sound.word(0) == "music" ? kMusic : kEffect;
    Track track = perform(sound, instruments);
    // Track::level divides by the loudness, so silence has to be refused before it.
    if (track.isSilent()) sound.fail("'" + sound.word(1) + "' is silent");
    // The room comes before the loop is closed, so that its echoes also ring on into the
    // beginning.
    if (sound.has("room")) track.addRoom(sound.number("room"));
    if (sound.has("loop")) {
        // The loop is given in bars: loop=8 with bar=2 is 16 seconds.
        const double seconds = sound.number("loop") * sound.number("bar", 1);
        if (seconds < kind.window) sound.fail("this loop is too short");
        track.closeLoop(seconds);
    } else {
        track.trim();
    }
    track.level(kind.decibels + sound.number("level", 0), kind.window);

    const std::string bytes = track.encodeOgg(kind.channels);
    // Further words are further names for the same bytes.
    for (size_t i = 1; i < sound.words.size(); ++i) output.addFile(kind.folder + sound.words[i] + ".ogg", bytes);
}

}  // namespace

void planSounds(Plan& plan) {
    Instruments instruments;
    std::vector<Line> sounds;
    for (const auto& path : listFiles(plan.path("sounds"), ".sound")) {
        for (const Line& line : readSource(path)) {
            if (line.word(0) == "sound" || line.word(0) == "music") {
                sounds.push_back(line);
            } else if (line.word(0) != "instrument") {
                line.fail("expected 'sound', 'music' or 'instrument'");
            } else if (!instruments.emplace(line.word(1), line).second) {
                line.fail("this instrument is already defined");
            }
        }
    }
    // This waits until all files are read, so a sound may use an instrument from a later file.
    for (const Line& sound : sounds) {
        Instruments used;
        std::string inputs = sound.fingerprint();
        for (const Line& part : sound.children) {
            const auto found = instruments.find(part.word(0));
            // An instrument counts once however many parts play it, and a change to it alters the
            // inputs of just the sounds that name it.
            if (found != instruments.end() && used.insert(*found).second) inputs += found->second.fingerprint();
        }
        plan.add(sound.where, inputs, [=](Output& output) { record(sound, used, output); });
    }
}

}  // namespace pack
