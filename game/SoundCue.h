// One named sound of the game: its open Ogg Vorbis file, which the sound thread reads for the
// cue's whole life, and the sound object made from it.
#pragma once

#include <cstdint>

#include "vfs/MelkVFS.h"

class CAudio;

struct SoundCue {
    int m_bStreaming = 0;        // 1: decoded while it plays; 0: decoded whole when created
    uint8_t m_bMusic = 0;        // 1: follows the music volume; 0: the sound-effect volume
    CAudio* m_pSound = nullptr;  // null while no sound thread runs, or when the file does not play
    MelkVFS::CFile m_File;
};
