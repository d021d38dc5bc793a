/*
 * Makes a 3D voice by duplicating a set's buffer, which gives it a play position of its own over
 * shared samples.
 */
#include "audio/Voice3D.h"

#include "audio/Sound3DSet.h"

namespace {

const float kMinDistance = 10.0f;
const float kMaxDistance = 1000.0f;

}  // namespace

Voice3D* Voice3D::Create(Sound3DSet* set) {
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(set->m_pDevice->DuplicateSoundBuffer(set->m_pBuffer, &buffer))) return nullptr;
    void* placed = nullptr;
    if (FAILED(buffer->QueryInterface(IID_IDirectSound3DBuffer, &placed))) {
        // No voice owns the duplicate yet, so it is released here.
        buffer->Release();
        return nullptr;
    }
    auto* voice = new Voice3D;
    voice->m_pBuffer = buffer;
    voice->m_p3DBuffer = static_cast<IDirectSound3DBuffer*>(placed);
    voice->m_pSet = set;
    voice->m_p3DBuffer->SetMinDistance(kMinDistance, DS3D_DEFERRED);
    voice->m_p3DBuffer->SetMaxDistance(kMaxDistance, DS3D_DEFERRED);
    return voice;
}

Voice3D::~Voice3D() {
    m_p3DBuffer->Release();
    m_pBuffer->Release();
}

void Voice3D::Play(bool loop) {
    // Play alone would let a sounding buffer run on; the rewind makes it start again.
    m_pBuffer->SetCurrentPosition(0);
    m_pBuffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
}
