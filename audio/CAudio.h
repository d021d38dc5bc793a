// The abstract sound the sound thread drives; every method runs on that thread.
#pragma once

#include <vector>

#include "audio/WaitEntry.h"
#include "platform/dsound.h"

class CAudio {
public:
    explicit CAudio(IDirectSound* device) : m_pDevice(device) {}
    virtual ~CAudio() = default;
    CAudio(const CAudio&) = delete;
    CAudio& operator=(const CAudio&) = delete;

    // The voice index used, or -1.
    virtual int Play(bool loop) = 0;
    virtual int PlayEx(float volume, float pan, bool loop) = 0;
    // voice -1 means every voice, the only value the sound thread passes.
    virtual void Pause(int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(float volume, int voice) = 0;
    virtual void SetPan(float pan, int voice) = 0;
    virtual void CollectWaitHandles(std::vector<WaitEntry>* entries) = 0;
    virtual void OnHandleSignalled(const WaitEntry* entry) = 0;
    // Adds this sound's buffer bytes to the counts.
    virtual HRESULT GetMemoryUsage(DWORD* software, DWORD* hardware) = 0;
    // False when the data could not be decoded into a buffer: such a sound is never handed out.
    virtual bool IsPlayable() const = 0;

    // Volume v in 0..1 to hundredths of a decibel: range * sqrt(v) - range, silence at v <= 0.
    // Values above 1 count as 1, since the buffer refuses a gain.
    static LONG VolumeToHundredths(float v, float range);
    // Pan p in -1..1 to -10000..10000.
    static LONG PanToHundredths(float p);

protected:
    IDirectSound* m_pDevice;
};
