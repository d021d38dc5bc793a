// The DirectSound calls the audio subsystem makes, mixed in software over SDL2 audio.
//
// Conventions of this layer:
// - One device per DirectSoundCreate. Its mixer runs in SDL's audio callback (SDL's own thread)
//   and sums every playing secondary buffer into the primary format (16-bit, 1 or 2 channels).
//   Sample memory, play state and notifications are shared with that thread under one lock per
//   device; Lock hands out a private copy of the region and Unlock writes it back under the lock,
//   so the game never writes memory the mixer is reading.
// - Secondary buffers hold 8- or 16-bit PCM, mono or stereo, at any rate from DSBFREQUENCY_MIN to
//   DSBFREQUENCY_MAX; the mixer resamples them to the output rate. New buffers are silent.
// - Volume is in hundredths of a decibel (DSBVOLUME_MIN..0; the minimum is silence); pan
//   attenuates the far channel by |pan| hundredths of a decibel.
// - Notifications: an event at an offset is set when the play cursor moves onto or past it (not
//   when Play starts on it); a DSBPN_OFFSETSTOP event is set whenever the buffer goes from playing
//   to stopped (its end, or Stop).
// - The primary buffer carries the output format and, made with DSBCAPS_CTRL3D, the listener.
// - 3D buffers (DSBCAPS_CTRL3D) are heard from the listener. At distance d the gain is
//   min / clamp(d, min, max): full inside the minimum distance, falling with the distance, and no
//   further beyond the maximum (so a sound past it stays at min / max of its level). The channel
//   on the far side is scaled by 1 - |s|, s being the sideways part of the unit direction from the
//   listener to the sound (its right is top x front, D3D's left-handed frame). Velocities are kept
//   but shift no pitch. Stereo samples are heard as their mean; volume applies, pan is ignored.
//   Settings made with DS3D_DEFERRED wait for the listener's CommitDeferredSettings.
// - With the environment variable SDL_AUDIODRIVER=dummy the mixer runs with no sound card;
//   DirectSoundSetManualMixing lets a test drive the mixer itself instead.
#pragma once

#include <vector>

#include "platform/d3dtypes.h"
#include "platform/win32.h"
#include "platform/wintypes.h"

// ---- Results ----

#define DS_OK S_OK
#define DSERR_ALLOCATED MAKE_HRESULT(1, 0x878, 10)
#define DSERR_CONTROLUNAVAIL MAKE_HRESULT(1, 0x878, 30)
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL MAKE_HRESULT(1, 0x878, 50)
#define DSERR_GENERIC E_FAIL
#define DSERR_PRIOLEVELNEEDED MAKE_HRESULT(1, 0x878, 70)
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_BADFORMAT MAKE_HRESULT(1, 0x878, 100)
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER MAKE_HRESULT(1, 0x878, 120)
#define DSERR_NOINTERFACE E_NOINTERFACE

// ---- Formats and descriptions ----

#define WAVE_FORMAT_PCM 1

typedef struct tWAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
} WAVEFORMATEX, *LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

#define DSBCAPS_PRIMARYBUFFER 0x00000001u
#define DSBCAPS_STATIC 0x00000002u
#define DSBCAPS_LOCHARDWARE 0x00000004u
#define DSBCAPS_LOCSOFTWARE 0x00000008u
#define DSBCAPS_CTRL3D 0x00000010u
#define DSBCAPS_CTRLFREQUENCY 0x00000020u
#define DSBCAPS_CTRLPAN 0x00000040u
#define DSBCAPS_CTRLVOLUME 0x00000080u
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100u
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000u

#define DSBSIZE_MIN 4u
#define DSBSIZE_MAX 0x0FFFFFFFu
#define DSBFREQUENCY_ORIGINAL 0u
#define DSBFREQUENCY_MIN 100u
#define DSBFREQUENCY_MAX 200000u
#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000

typedef struct _DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
} DSBUFFERDESC, *LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

typedef struct _DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
} DSBCAPS, *LPDSBCAPS;

#define DSSCL_NORMAL 1u
#define DSSCL_PRIORITY 2u
#define DSSCL_EXCLUSIVE 3u
#define DSSCL_WRITEPRIMARY 4u

#define DSBPLAY_LOOPING 0x00000001u
#define DSBSTATUS_PLAYING 0x00000001u
#define DSBSTATUS_BUFFERLOST 0x00000002u
#define DSBSTATUS_LOOPING 0x00000004u
#define DSBLOCK_FROMWRITECURSOR 0x00000001u
#define DSBLOCK_ENTIREBUFFER 0x00000002u

#define DSBPN_OFFSETSTOP 0xFFFFFFFFu

typedef struct _DSBPOSITIONNOTIFY {
    DWORD dwOffset;
    HANDLE hEventNotify;
} DSBPOSITIONNOTIFY, *LPDSBPOSITIONNOTIFY;
typedef const DSBPOSITIONNOTIFY* LPCDSBPOSITIONNOTIFY;

// ---- Interfaces ----

inline constexpr IID IID_IDirectSound = {0x5a1d0c01, 0x7b2e, 0x4f31, {0x8c, 0x55, 0x2e, 0x10, 0, 0, 0, 0x01}};
inline constexpr IID IID_IDirectSoundBuffer = {0x5a1d0c01, 0x7b2e, 0x4f31, {0x8c, 0x55, 0x2e, 0x10, 0, 0, 0, 0x02}};
inline constexpr IID IID_IDirectSoundNotify = {0x5a1d0c01, 0x7b2e, 0x4f31, {0x8c, 0x55, 0x2e, 0x10, 0, 0, 0, 0x03}};
inline constexpr IID IID_IDirectSound3DListener = {0x5a1d0c01, 0x7b2e, 0x4f31, {0x8c, 0x55, 0x2e, 0x10, 0, 0, 0, 0x04}};
inline constexpr IID IID_IDirectSound3DBuffer = {0x5a1d0c01, 0x7b2e, 0x4f31, {0x8c, 0x55, 0x2e, 0x10, 0, 0, 0, 0x05}};

struct IDirectSoundBuffer : IUnknown {
    virtual HRESULT GetCaps(LPDSBCAPS caps) = 0;
    // The write cursor is the play cursor: the mixer reads the buffer only while it mixes.
    virtual HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) = 0;
    // Writes min(size, sizeof(WAVEFORMATEX)) bytes; *written (if given) gets the full size.
    virtual HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) = 0;
    virtual HRESULT GetVolume(LPLONG volume) = 0;
    virtual HRESULT GetPan(LPLONG pan) = 0;
    virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    // A region that runs past the end wraps: the rest comes as the second part from offset 0.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                         LPDWORD bytes2, DWORD flags) = 0;
    // From the current position; on a playing buffer only the looping flag changes.
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    // Primary buffer only: the output format of the device (16-bit PCM, 1 or 2 channels).
    virtual HRESULT SetFormat(LPCWAVEFORMATEX format) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;
    // Keeps the position.
    virtual HRESULT Stop() = 0;
    // The counts are what was written; bytes not written keep their old content.
    virtual HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) = 0;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSoundNotify : IUnknown {
    // Only while the buffer is stopped; replaces the earlier positions. Offsets are below the
    // buffer's size, or DSBPN_OFFSETSTOP.
    virtual HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) = 0;
};
typedef IDirectSoundNotify* LPDIRECTSOUNDNOTIFY;

#define DS3D_IMMEDIATE 0x00000000u
#define DS3D_DEFERRED 0x00000001u
#define DS3D_DEFAULTMINDISTANCE 1.0f
#define DS3D_DEFAULTMAXDISTANCE 1000000000.0f

// Queried from a primary buffer made with DSBCAPS_CTRL3D. Starts at the origin, at rest, facing
// +z with +y up. The gets answer what is in force, not what waits for a commit.
struct IDirectSound3DListener : IUnknown {
    virtual HRESULT GetPosition(LPD3DVECTOR position) = 0;
    virtual HRESULT GetVelocity(LPD3DVECTOR velocity) = 0;
    virtual HRESULT GetOrientation(LPD3DVECTOR front, LPD3DVECTOR top) = 0;
    virtual HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    virtual HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    // Front and top must be neither null nor parallel; top need not be square to front.
    virtual HRESULT SetOrientation(D3DVALUE frontX, D3DVALUE frontY, D3DVALUE frontZ, D3DVALUE topX,
                                   D3DVALUE topY, D3DVALUE topZ, DWORD apply) = 0;
    // Puts every deferred setting of the listener and of the device's 3D buffers in force at once.
    virtual HRESULT CommitDeferredSettings() = 0;
};
typedef IDirectSound3DListener* LPDIRECTSOUND3DLISTENER;

// Queried from a secondary buffer made with DSBCAPS_CTRL3D. Starts at the origin, at rest, with
// the default distances; a duplicate starts so too.
struct IDirectSound3DBuffer : IUnknown {
    virtual HRESULT GetPosition(LPD3DVECTOR position) = 0;
    virtual HRESULT GetVelocity(LPD3DVECTOR velocity) = 0;
    virtual HRESULT GetMinDistance(LPD3DVALUE distance) = 0;
    virtual HRESULT GetMaxDistance(LPD3DVALUE distance) = 0;
    virtual HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    virtual HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) = 0;
    // Distances are above 0.
    virtual HRESULT SetMinDistance(D3DVALUE distance, DWORD apply) = 0;
    virtual HRESULT SetMaxDistance(D3DVALUE distance, DWORD apply) = 0;
};
typedef IDirectSound3DBuffer* LPDIRECTSOUND3DBUFFER;

struct IDirectSound : IUnknown {
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, IUnknown* outer) = 0;
    // Shares the samples; starts stopped at 0 with the original's volume, pan and frequency.
    virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};
typedef IDirectSound* LPDIRECTSOUND;

// Opens the default device (the guid must be null). DSERR_NODRIVER when SDL has no audio device.
HRESULT DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* sound, IUnknown* outer);

typedef BOOL(CALLBACK* LPDSENUMCALLBACKA)(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context);
// Reports the one default device (null guid).
HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context);

// ---- Test hooks ----

// Devices created while this is on open no SDL device: nothing plays until DirectSoundMix.
void DirectSoundSetManualMixing(bool manual);
// Devices created while this is off refuse 3D primaries and 3D buffers with E_NOTIMPL, as a
// system without 3D sound does. On by default.
void DirectSoundSet3DSupport(bool supported);
// Runs the mixer for `frames` output frames into `out` (16-bit, the primary format's channels),
// exactly as the audio callback would.
HRESULT DirectSoundMix(LPDIRECTSOUND sound, SHORT* out, DWORD frames);
// One secondary buffer of a live device as it stands. `sound` numbers the sample block that a
// buffer shares with its duplicates, from 1 in the order the blocks were made.
struct DirectSoundBufferState {
    unsigned long long sound;
    LONG volume;
    bool playing;
    bool looping;
};
// Every secondary buffer of every live device, each device's in the order they were made.
std::vector<DirectSoundBufferState> DirectSoundBufferStates();
