// What each of the game's sound cues carries on the sound device at this moment, read from the
// DirectSound stand-in. The cues are made one after another in the order of their table, each
// with a sample block of its own that its voices share, so the n-th block of the live devices
// is the n-th cue's.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/wintypes.h"

class CueSounds {
public:
    struct Cue {
        int voices = 0;
        int sounding = 0;  // voices playing
        bool looping = false;  // one of them loops
        std::vector<LONG> volumes;  // of every voice, in hundredths of a decibel
    };

    CueSounds();
    // The devices hold one block for every cue of the table, and no other.
    bool Complete() const { return m_nBlocks == m_Cues.size(); }
    // An empty record for a name not in the table.
    const Cue& operator[](const std::string& name) const;
    // Each cue's voices, playing voices and volumes, for a failure message.
    std::string Describe() const;

private:
    std::map<std::string, Cue> m_Cues;
    size_t m_nBlocks = 0;
    Cue m_None;
};
