// Music: an Ogg Vorbis file decoded while it plays through a one-second double buffer.
#pragma once

#include "audio/CAudio.h"
#include "audio/StreamPlayer.h"

class CAudioStreaming : public CAudio {
public:
    // The data must stay valid and unchanged as long as the sound exists.
    CAudioStreaming(IDirectSound* device, const void* data, uint32_t size);
    ~CAudioStreaming() override;

    // Voice arguments are ignored; Play and PlayEx return -1.
    int Play(bool loop) override;
    int PlayEx(float volume, float pan, bool loop) override;
    void Pause(int voice) override;
    void Stop(int voice) override;
    void Resume(int voice) override;
    void SetVolume(float volume, int voice) override;
    void SetPan(float pan, int voice) override;
    void CollectWaitHandles(std::vector<WaitEntry>* entries) override;
    void OnHandleSignalled(const WaitEntry* entry) override;
    HRESULT GetMemoryUsage(DWORD* software, DWORD* hardware) override;
    bool IsPlayable() const override { return m_pPlayer && m_pPlayer->IsPlayable(); }

    const StreamPlayer* GetPlayer() const { return m_pPlayer; }

private:
    StreamPlayer* m_pPlayer;
};
