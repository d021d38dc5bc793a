// The game's sound effects, synthesised in mono at 44100 Hz; each call with the same seed gives
// the same samples.
#pragma once

#include <cstdint>

#include "tools/resgen/SoundSynth.h"

namespace resgen {
namespace sound {

// distance 0 (own guns, close) to 1 (the opponent's, across the water).
Mono CannonShot(uint32_t seed, float distance);
// A ball flying past; its pitch falls as it passes.
Mono Whizz(uint32_t seed, float seconds);
// A ball falling into the sea.
Mono Splash(uint32_t seed);
// A hit on a hull: a blast with splintering wood.
Mono Blast(uint32_t seed);
// A ship blowing up and going down.
Mono Destroy(uint32_t seed);
// A mast creaking, breaking and falling into the water.
Mono MastFall(uint32_t seed);
// Rope and timber under load; variant 0 or 1.
Mono RiggingCreak(uint32_t seed, int variant);
// A gull's calls; variant 0 to 4 gives different birds.
Mono GullCries(uint32_t seed, int variant);
// A ship's bell struck once at the given pitch.
Mono Bell(float frequency);
// A blade drawn; `blades` of them one after another.
Mono Knife(uint32_t seed, int blades);
// A ratchet's two clicks.
Mono Clicks(uint32_t seed);
// Surf and swell, `seconds` long, joining its own start seamlessly.
Stereo SeaWaves(uint32_t seed, float seconds);

}  // namespace sound
}  // namespace resgen
