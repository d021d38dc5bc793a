// The instruments of the game's music: a reed voice for tunes and chords, a plucked string for
// bass and arpeggios, and a small drum kit.
#pragma once

#include "tools/resgen/SoundSynth.h"

namespace resgen {
namespace sound {

// Frequency of a MIDI note number (69 = A 440 Hz).
float NoteFrequency(int midi);

// Two slightly detuned reeds, like a squeezebox; brightness 0 (soft) to 1. The note holds for
// `seconds` and then releases.
Mono Reed(float frequency, float seconds, float brightness);
// A plucked string that rings for about `seconds`.
Mono Pluck(SoundRandom& random, float frequency, float seconds);
// A frame drum's low beat.
Mono Kick();
// A hand clap on the off-beat.
Mono Clap(SoundRandom& random);
// A shaker's short hiss.
Mono Shaker(SoundRandom& random);

}  // namespace sound
}  // namespace resgen
