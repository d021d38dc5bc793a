/*
 * Drives one StreamPlayer, whose looping buffer is refilled while it plays. After a play,
 * CollectWaitHandles hands out the player's three events, and OnHandleSignalled has the half that
 * was just heard decoded anew. m_bPaused tells a paused stream, which Resume continues, from a
 * stopped one.
 */
#include "audio/CAudioStreaming.h"

#include <new>

// When memory runs out, nothrow leaves m_pPlayer null, and the IsPlayable checks then keep the
// methods from touching it.
CAudioStreaming::CAudioStreaming(IDirectSound* device, const void* data, uint32_t size)
    : CAudio(device), m_pPlayer(new (std::nothrow) StreamPlayer(device, data, size)) {}

CAudioStreaming::~CAudioStreaming() { delete m_pPlayer; }

int CAudioStreaming::Play(bool loop) {
    if (IsPlayable()) m_pPlayer->Start(loop);
    return -1;
}

int CAudioStreaming::PlayEx(float volume, float pan, bool loop) {
    if (!IsPlayable()) return -1;
    SetVolume(volume, -1);
    SetPan(pan, -1);
    m_pPlayer->Start(loop);
    return -1;
}

void CAudioStreaming::Pause(int) {
    if (!IsPlayable() || !m_pPlayer->IsPlaying()) return;
    m_pPlayer->m_bPaused = 1;
    m_pPlayer->m_pBuffer->Stop();
}

void CAudioStreaming::Stop(int) {
    if (!IsPlayable()) return;
    // Cleared so that a later Resume does not restart a stopped stream.
    m_pPlayer->m_bPaused = 0;
    m_pPlayer->m_pBuffer->Stop();
}

void CAudioStreaming::Resume(int) {
    if (!IsPlayable() || !m_pPlayer->m_bPaused) return;
    m_pPlayer->m_bPaused = 0;
    // Looping whatever the play asked for, since the short buffer must wrap around to carry the
    // whole stream.
    m_pPlayer->m_pBuffer->Play(0, 0, DSBPLAY_LOOPING);
}

void CAudioStreaming::SetVolume(float volume, int) {
    if (IsPlayable()) m_pPlayer->m_pBuffer->SetVolume(VolumeToHundredths(volume, 10000.0f));
}

void CAudioStreaming::SetPan(float pan, int) {
    if (IsPlayable()) m_pPlayer->m_pBuffer->SetPan(PanToHundredths(pan));
}

void CAudioStreaming::CollectWaitHandles(std::vector<WaitEntry>* entries) {
    if (!IsPlayable() || !m_pPlayer->IsPlaying()) return;
    // Tags 0 and 1 lead to refills in OnHandleSignalled; tag 2 refills nothing.
    for (uint32_t tag = 0; tag < 3; ++tag) entries->push_back({this, m_pPlayer->m_hEvents[tag], 0, tag});
}

void CAudioStreaming::OnHandleSignalled(const WaitEntry* entry) {
    if (!IsPlayable()) return;
    // Passing position 0 means the second half has just played; passing the middle, the first.
    if (entry->m_nTag == 0) m_pPlayer->Refill(1);
    if (entry->m_nTag == 1) m_pPlayer->Refill(0);
}

HRESULT CAudioStreaming::GetMemoryUsage(DWORD* software, DWORD* hardware) {
    // The totals are only added to, and stay unchanged on failure.
    if (!IsPlayable()) return E_FAIL;
    DSBCAPS caps{sizeof(DSBCAPS), 0, 0, 0, 0};
    const HRESULT hr = m_pPlayer->m_pBuffer->GetCaps(&caps);
    if (FAILED(hr)) return hr;
    if (caps.dwFlags & DSBCAPS_LOCHARDWARE) {
        *hardware += caps.dwBufferBytes;
    } else if (caps.dwFlags & DSBCAPS_LOCSOFTWARE) {
        *software += caps.dwBufferBytes;
    }
    return S_OK;
}
