// The decoding side of a streamed sound: a one-second buffer in two halves, refilled from the Ogg
// Vorbis data as playback enters the other half.
#pragma once

#include <cstdint>

#include "audio/MemorySource.h"
#include "platform/dsound.h"

struct StreamPlayer {
    // Opens the decoder over `data` (kept for the player's life) and makes the buffer;
    // IsPlayable() tells whether that worked.
    StreamPlayer(IDirectSound* device, const void* data, uint32_t size);
    ~StreamPlayer();
    StreamPlayer(const StreamPlayer&) = delete;
    StreamPlayer& operator=(const StreamPlayer&) = delete;

    bool IsPlayable() const { return m_pBuffer != nullptr; }
    bool IsPlaying() const;
    void Start(bool loop);
    // The half that playback has just left: 0 the first, 1 the second.
    void Refill(int half);

    IDirectSoundBuffer* m_pBuffer = nullptr;
    IDirectSoundNotify* m_pNotify = nullptr;
    DSBPOSITIONNOTIFY m_Positions[3]{};
    HANDLE m_hEvents[3]{};
    uint8_t m_bPaused = 0;
    uint8_t m_bEndInFirst = 0;
    uint8_t m_bEndInSecond = 0;
    uint8_t m_bLoop = 0;
    OggVorbis_File m_Decoder{};
    MemorySource m_Source{};
    bool m_bDecoderOpen = false;
    DWORD m_nHalf = 0;

private:
    void Silence(int half);
    // Decodes the next stretch into the half; a one-shot that runs out is padded with zeros and
    // marks the half as holding its end.
    void Decode(int half);
};
