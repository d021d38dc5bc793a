// A small room reverb (parallel damped combs into two allpasses per channel) that gives the
// music some air.
#pragma once

#include "tools/resgen/SoundSynth.h"

namespace resgen {
namespace sound {

// Adds the reverb of `samples` to them at `wet` level. For a loop, the tail of the end rings on
// into the start, so the loop keeps its seamless join.
void AddReverb(Stereo& samples, float wet, bool loop);

}  // namespace sound
}  // namespace resgen
