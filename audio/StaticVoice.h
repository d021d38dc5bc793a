// One voice of a static sound: a buffer (the first, or a duplicate sharing its samples) with the
// event DirectSound sets when it stops.
#pragma once

#include <cstdint>

#include "platform/dsound.h"

struct StaticVoice {
    // Takes over `buffer` and watches its stop; null when no event can be made.
    static StaticVoice* Attach(IDirectSoundBuffer* buffer);
    ~StaticVoice();

    bool IsPlaying() const;
    // From the beginning; nothing when it plays already.
    void Start(bool loop);
    // On from where it stopped, looping if the last start looped.
    void Continue();
    void Halt(bool pause);

    IDirectSoundBuffer* m_pBuffer = nullptr;
    IDirectSoundNotify* m_pNotify = nullptr;  // null when the buffer has none
    DSBPOSITIONNOTIFY m_Position{};
    HANDLE m_hEvent = nullptr;
    uint8_t m_bPaused = 0;
    uint8_t m_bLoop = 0;
};
