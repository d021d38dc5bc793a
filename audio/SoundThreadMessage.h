// The commands the main thread posts to the sound thread, and their argument blocks. A block is
// allocated with new by the poster; its last field is an event: when set, the sound thread
// signals it after the command and the waiting poster deletes the block; when null, the sound
// thread deletes it.
#pragma once

#include <cstdint>

#include "platform/dsound.h"

class CAudio;
class Sound3DSet;
struct Voice3D;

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
    SM_CREATE_3D = 0x464,
    SM_DESTROY_3D = 0x465,
    SM_ADD_3D_VOICE = 0x466,
    SM_REMOVE_3D_VOICE = 0x467,
    SM_LISTENER_POSITION = 0x468,
    SM_LISTENER_VELOCITY = 0x469,
    SM_PLAY_3D_VOICE = 0x46D,
    SM_3D_VOICE_POSITION = 0x46E,
    SM_3D_VOICE_VELOCITY = 0x46F,
    SM_LISTENER_ORIENTATION = 0x470,
    SM_LISTENER_COMMIT = 0x471,  // no block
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

// The 3D path: it acts only on a thread started with 3D, which has a listener. Positions,
// velocities and the orientation wait for SM_LISTENER_COMMIT.

// SM_CREATE_3D; always signalled.
struct Sound3DCreateBlock {
    IDirectSound* m_pDevice;
    Sound3DSet* m_pResult;
    const void* m_pData;
    uint32_t m_nSize;
    HANDLE m_hEvent;
};

// SM_DESTROY_3D.
struct Sound3DSetBlock {
    Sound3DSet* m_pSet;
    HANDLE m_hEvent;
};

// SM_ADD_3D_VOICE; always signalled.
struct Voice3DAddBlock {
    Sound3DSet* m_pSet;
    Voice3D* m_pResult;
    HANDLE m_hEvent;
};

// SM_REMOVE_3D_VOICE.
struct Voice3DBlock {
    Voice3D* m_pVoice;
    HANDLE m_hEvent;
};

// SM_LISTENER_POSITION and SM_LISTENER_VELOCITY.
struct ListenerVectorBlock {
    float m_fX, m_fY, m_fZ;
    HANDLE m_hEvent;
};

// SM_PLAY_3D_VOICE.
struct Voice3DPlayBlock {
    Voice3D* m_pVoice;
    uint8_t m_bLoop;
    HANDLE m_hEvent;
};

// SM_3D_VOICE_POSITION and SM_3D_VOICE_VELOCITY.
struct Voice3DVectorBlock {
    Voice3D* m_pVoice;
    float m_fX, m_fY, m_fZ;
    HANDLE m_hEvent;
};

// SM_LISTENER_ORIENTATION.
struct ListenerOrientationBlock {
    float m_fFrontX, m_fFrontY, m_fFrontZ;
    float m_fTopX, m_fTopY, m_fTopZ;
    HANDLE m_hEvent;
};
