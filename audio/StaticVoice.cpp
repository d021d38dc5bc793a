/*
 * Plays one DirectSound buffer and ties it to an auto-reset event that DirectSound sets when the
 * buffer stops. Attach joins the two; Start and Continue clear the event before they play, and
 * Halt stops the buffer, which sets it again.
 */
#include "audio/StaticVoice.h"

StaticVoice* StaticVoice::Attach(IDirectSoundBuffer* buffer) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!event) {
        // The buffer belongs to this call from the start, so a failure has to release it too.
        buffer->Release();
        return nullptr;
    }
    auto* voice = new StaticVoice;
    voice->m_pBuffer = buffer;
    voice->m_hEvent = event;
    voice->m_Position = {DSBPN_OFFSETSTOP, event};
    void* notify = nullptr;
    if (SUCCEEDED(buffer->QueryInterface(IID_IDirectSoundNotify, &notify))) {
        voice->m_pNotify = static_cast<IDirectSoundNotify*>(notify);
        voice->m_pNotify->SetNotificationPositions(1, &voice->m_Position);
    }
    return voice;
}

StaticVoice::~StaticVoice() {
    if (m_pNotify) m_pNotify->Release();
    if (m_pBuffer) m_pBuffer->Release();
    if (m_hEvent) CloseHandle(m_hEvent);
}

bool StaticVoice::IsPlaying() const {
    DWORD status = 0;
    return SUCCEEDED(m_pBuffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

void StaticVoice::Start(bool loop) {
    if (IsPlaying()) return;
    m_bLoop = loop;
    m_bPaused = 0;
    // The stop of an earlier play (or of a Stop) must not be taken for the end of this one.
    ResetEvent(m_hEvent);
    m_pBuffer->SetCurrentPosition(0);
    m_pBuffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
}

void StaticVoice::Continue() {
    m_bPaused = 0;
    ResetEvent(m_hEvent);
    m_pBuffer->Play(0, 0, m_bLoop ? DSBPLAY_LOOPING : 0);
}

void StaticVoice::Halt(bool pause) {
    // Set before Stop: the stop sets the event, and a thread waiting on it may look at the flag at
    // once.
    m_bPaused = pause;
    m_pBuffer->Stop();
}
