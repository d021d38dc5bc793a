/*
 * Takes one snapshot of the live DirectSound buffers at construction, groups the buffers by the
 * sample block they share and files each group under a cue's name. Lookups and the description
 * then read that snapshot alone, so the state at a later moment needs a new object.
 */
#include "CueSounds.h"

#include <set>
#include <sstream>

#include "game/SoundCues.h"
#include "platform/dsound.h"

CueSounds::CueSounds()
{
    const std::vector<DirectSoundBufferState> states = DirectSoundBufferStates();
    // The set folds the voices of one block together and sorts the block numbers ascending, so the
    // lowest is paired with the table's first name.
    std::set<unsigned long long> blocks;
    for (const DirectSoundBufferState& s : states)
        blocks.insert(s.sound);
    m_nBlocks = blocks.size();
    std::map<unsigned long long, std::string> names;
    int n = 0;
    // Blocks beyond the table's length stay unnamed and their voices are skipped below, but they
    // still count in m_nBlocks, so Complete() turns false.
    for (unsigned long long block : blocks)
        if (n < SoundCues::kCueCount)
            names[block] = SoundCues::kTable[n++].name;
    // Gives each table name a record even when no buffer plays for it.
    for (const SoundCueEntry& entry : SoundCues::kTable)
        m_Cues[entry.name];
    for (const DirectSoundBufferState& s : states) {
        auto name = names.find(s.sound);
        if (name == names.end())
            continue;
        Cue& cue = m_Cues[name->second];
        ++cue.voices;
        cue.sounding += s.playing;
        cue.looping = cue.looping || (s.playing && s.looping);
        cue.volumes.push_back(s.volume);
    }
}

const CueSounds::Cue& CueSounds::operator[](const std::string& name) const
{
    auto found = m_Cues.find(name);
    return found == m_Cues.end() ? m_None : found->second;
}

std::string CueSounds::Describe() const
{
    std::ostringstream out;
    out << m_nBlocks << " sounds on the device:";
    for (const auto& [name, cue] : m_Cues) {
        out << " " << name << " " << cue.sounding << "/" << cue.voices << (cue.looping ? " looping" : "") << " (";
        for (LONG v : cue.volumes)
            out << " " << v;
        out << " )";
    }
    return out.str();
}
