/*
 * Decodes the sound once and keeps the list of voices made from it, which the set owns and
 * deletes.
 */
#include "audio/Sound3DSet.h"

#include <algorithm>

#include "audio/DecodeSound.h"

Sound3DSet::Sound3DSet(IDirectSound* device, const void* data, uint32_t size)
    : m_pDevice(device), m_pBuffer(DecodeSound(device, data, size, DSBCAPS_CTRL3D)) {}

Sound3DSet::~Sound3DSet() {
    for (Voice3D* voice : m_Voices) delete voice;
    if (m_pBuffer) m_pBuffer->Release();
}

Voice3D* Sound3DSet::AddVoice() {
    Voice3D* voice = m_pBuffer ? Voice3D::Create(this) : nullptr;
    if (voice) m_Voices.push_back(voice);
    return voice;
}

// Compares addresses only, so even a pointer to a deleted voice can be asked about.
bool Sound3DSet::Holds(const Voice3D* voice) const {
    return std::find(m_Voices.begin(), m_Voices.end(), voice) != m_Voices.end();
}

// Check with Holds first: the voice is deleted even when the list lacks it.
void Sound3DSet::RemoveVoice(Voice3D* voice) {
    m_Voices.erase(std::remove(m_Voices.begin(), m_Voices.end(), voice), m_Voices.end());
    delete voice;
}
