// The commands the main thread posts to the sound thread, and their argument blocks. A block is
// allocated with new by the poster; its last field is an event: when set, the sound thread
// signals it after the command and the waiting poster deletes the block; when null, the sound
// thread deletes it.
#pragma once

#include <cstdint>

#include "platform/dsound.h"

class CAudio;

enum SoundThreadMessage : UINT {
    SM_START = 0x400,
    SM_QUIT = 0x401,
    SM_GET_MEMORY = 0x402,
    SM_CREATE = 0x403,
    SM_PLAY_EX = 0x404,
    SM_PLAY = 0x405,
    SM_PAUSE = 0x406,
    SM_RESUME = 0x407,
    SM_STOP = 0x408,
    SM_DESTROY = 0x409,
    SM_SET_VOLUME = 0x40A,
    SM_SET_PAN = 0x40B,
};

// SM_GET_MEMORY; always signalled.
struct SoundMemoryBlock {
    uint32_t m_nHardware;
    uint32_t m_nSoftware;
    HANDLE m_hEvent;
};

// SM_CREATE; always signalled. Type 0 static, 1 streamed.
struct SoundCreateBlock {
    IDirectSound* m_pDevice;
    CAudio* m_pResult;
    const void* m_pData;
    uint32_t m_nSize;
    uint32_t m_nType;
    uint32_t m_nVoices;
    HANDLE m_hEvent;
};

// SM_PLAY_EX and SM_PLAY.
struct SoundPlayBlock {
    CAudio* m_pSound;
    float m_fVolume;
    float m_fPan;
    uint8_t m_bLoop;
    HANDLE m_hEvent;
};

// SM_PAUSE, SM_RESUME, SM_STOP and SM_DESTROY.
struct SoundCommandBlock {
    CAudio* m_pSound;
    HANDLE m_hEvent;
};

// SM_SET_VOLUME and SM_SET_PAN.
struct SoundValueBlock {
    CAudio* m_pSound;
    float m_fValue;
    HANDLE m_hEvent;
};
