#include "audio/StreamPlayer.h"

#include <algorithm>
#include <cstring>

namespace {

const DWORD kBufferFlags = DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_LOCSOFTWARE;
const int kReadBytes = 4096;
const int kMaxReadErrors = 8;

}  // namespace

StreamPlayer::StreamPlayer(IDirectSound* device, const void* data, uint32_t size) {
    m_Source = {static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data), size};
    int channels = 0;
    long rate = 0;
    m_bDecoderOpen = OpenMemoryDecoder(&m_Source, &m_Decoder, &channels, &rate);
    if (!m_bDecoderOpen) return;
    const DWORD block = static_cast<DWORD>(channels * 2);
    const DWORD perSecond = static_cast<DWORD>(rate) * block;
    // Both halves hold whole frames, so the second half never starts inside one.
    const DWORD bytes = perSecond - perSecond % (2 * block);
    WAVEFORMATEX format{WAVE_FORMAT_PCM, static_cast<WORD>(channels), static_cast<DWORD>(rate), perSecond,
                        static_cast<WORD>(block), 16, 0};
    DSBUFFERDESC desc{36, kBufferFlags, bytes, 0, &format, GUID_NULL};
    if (FAILED(device->CreateSoundBuffer(&desc, &m_pBuffer, nullptr))) {
        m_pBuffer = nullptr;
        return;
    }
    DSBCAPS caps{sizeof(DSBCAPS), 0, 0, 0, 0};
    m_pBuffer->GetCaps(&caps);
    m_nHalf = caps.dwBufferBytes / 2;
    for (HANDLE& event : m_hEvents) event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_Positions[0] = {0, m_hEvents[0]};
    m_Positions[1] = {m_nHalf, m_hEvents[1]};
    m_Positions[2] = {DSBPN_OFFSETSTOP, m_hEvents[2]};
    void* notify = nullptr;
    if (SUCCEEDED(m_pBuffer->QueryInterface(IID_IDirectSoundNotify, &notify))) {
        m_pNotify = static_cast<IDirectSoundNotify*>(notify);
        m_pNotify->SetNotificationPositions(3, m_Positions);
    }
}

StreamPlayer::~StreamPlayer() {
    if (m_bDecoderOpen) ov_clear(&m_Decoder);
    if (m_pNotify) m_pNotify->Release();
    for (HANDLE event : m_hEvents) {
        if (event) CloseHandle(event);
    }
    if (m_pBuffer) m_pBuffer->Release();
}

bool StreamPlayer::IsPlaying() const {
    DWORD status = 0;
    return m_pBuffer && SUCCEEDED(m_pBuffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

void StreamPlayer::Start(bool loop) {
    if (!m_pBuffer || IsPlaying()) return;
    m_bPaused = 0;
    m_bLoop = loop;
    m_bEndInFirst = 0;
    m_bEndInSecond = 0;
    // Events left from the last play would refill a half that is playing now.
    for (HANDLE event : m_hEvents) ResetEvent(event);
    ov_time_seek(&m_Decoder, 0.0);
    // Both halves now: the buffer signals position 0 only when playback wraps round to it.
    Refill(0);
    Refill(1);
    m_pBuffer->SetCurrentPosition(0);
    m_pBuffer->Play(0, 0, DSBPLAY_LOOPING);
}

void StreamPlayer::Refill(int half) {
    const bool endHere = half == 0 ? m_bEndInFirst : m_bEndInSecond;
    const bool endThere = half == 0 ? m_bEndInSecond : m_bEndInFirst;
    if (!endHere && !endThere) {
        Decode(half);
        return;
    }
    if (endHere) {
        // Playback has just played the stream's end: it is over.
        m_bPaused = 0;
        m_pBuffer->Stop();
        if (endThere) Silence(half);
        return;
    }
    // The end lies in the other half, still to be played: this half stays silent after it.
    Silence(half);
}

void StreamPlayer::Silence(int half) {
    void* part = nullptr;
    DWORD bytes = 0;
    if (FAILED(m_pBuffer->Lock(half == 0 ? 0 : m_nHalf, m_nHalf, &part, &bytes, nullptr, nullptr, 0))) return;
    std::memset(part, 0, bytes);
    m_pBuffer->Unlock(part, bytes, nullptr, 0);
}

void StreamPlayer::Decode(int half) {
    void* part = nullptr;
    DWORD bytes = 0;
    if (FAILED(m_pBuffer->Lock(half == 0 ? 0 : m_nHalf, m_nHalf, &part, &bytes, nullptr, nullptr, 0))) return;
    char* cursor = static_cast<char*>(part);
    DWORD written = 0;
    int errors = 0;
    int section = 0;
    // Bytes decoded since the last seek to the start: a seek followed by nothing means the
    // stream holds no sound at all, and looping it would never fill the half.
    DWORD sinceSeek = 1;
    bool ended = false;
    while (written < bytes && !ended) {
        const int ask = static_cast<int>(std::min<DWORD>(kReadBytes, bytes - written));
        const long got = ov_read(&m_Decoder, cursor, ask, 0, 2, 1, &section);
        if (got > 0) {
            errors = 0;
            cursor += got;
            written += static_cast<DWORD>(got);
            sinceSeek += static_cast<DWORD>(got);
        } else if (got < 0) {
            // A hole in the stream writes nothing; only a lasting failure ends the stream.
            ended = ++errors >= kMaxReadErrors;
        } else if (m_bLoop && sinceSeek > 0 && ov_time_seek(&m_Decoder, 0.0) == 0) {
            sinceSeek = 0;
        } else {
            ended = true;
        }
    }
    if (ended) {
        std::memset(cursor, 0, bytes - written);
        (half == 0 ? m_bEndInFirst : m_bEndInSecond) = 1;
    }
    m_pBuffer->Unlock(part, bytes, nullptr, 0);
}
