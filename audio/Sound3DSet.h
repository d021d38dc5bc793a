// A sound decoded once for placing in space: one buffer, which each of its voices duplicates.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/Voice3D.h"
#include "platform/dsound.h"

class Sound3DSet {
public:
    // Decodes the Ogg Vorbis data (read only here) into a 3D buffer.
    Sound3DSet(IDirectSound* device, const void* data, uint32_t size);
    // Releases every voice, then the buffer.
    ~Sound3DSet();
    Sound3DSet(const Sound3DSet&) = delete;
    Sound3DSet& operator=(const Sound3DSet&) = delete;

    // False when the data gave no buffer: such a set is never handed out.
    bool IsPlayable() const { return m_pBuffer != nullptr; }
    // A new voice at the end of the list; null when none can be made.
    Voice3D* AddVoice();
    bool Holds(const Voice3D* voice) const;
    // Takes one of this set's voices off the list and deletes it.
    void RemoveVoice(Voice3D* voice);

    IDirectSound* m_pDevice;
    IDirectSoundBuffer* m_pBuffer;
    std::vector<Voice3D*> m_Voices;
};
