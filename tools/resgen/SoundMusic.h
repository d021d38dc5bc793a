// The game's music: two looping pieces (menu and battle) and two jingles (won, lost), written as
// tunes with melody, chords, bass and drums and rendered in stereo at 44100 Hz.
#pragma once

#include <cstdint>

#include "tools/resgen/SoundSynth.h"

namespace resgen {
namespace sound {

// A lilting sea song in 6/8 for the menu; joins its own start.
Stereo MenuMusic(uint32_t seed);
// A driving shanty in 4/4 for the battle; joins its own start.
Stereo BattleMusic(uint32_t seed);
Stereo WinJingle(uint32_t seed);
Stereo LoseJingle(uint32_t seed);

}  // namespace sound
}  // namespace resgen
