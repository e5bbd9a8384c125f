#pragma once

#include "core/Source.h"
#include "sounds/Track.h"

namespace pack {

/// What a voice is asked to play. Its own pitch multiplies this one, and its own length replaces this one.
struct Note {
    double hertz = 1;
    double seconds = 0.1;
};

/// One oscillator with its envelope and filters, as docs/sounds.md describes it. `seed` decides its noise.
Samples synthesise(const Line& voice, const Note& note, unsigned seed);

}  // namespace pack
