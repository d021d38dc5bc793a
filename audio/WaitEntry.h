// One entry of the sound thread's wait list: an event a sound wants to hear about.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class CAudio;

struct WaitEntry {
    CAudio* m_pOwner;
    HANDLE m_hEvent;
    uint32_t m_nVoice;  // static sounds: the voice whose stop event this is
    uint32_t m_nTag;    // streamed sounds: 0, 1 or 2, the notification position
};
