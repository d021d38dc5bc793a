// A sound decoded whole into one buffer and played by a pool of voices that share its samples.
#pragma once

#include <deque>
#include <vector>

#include "audio/CAudio.h"
#include "audio/StaticVoice.h"

class CAudioStatic : public CAudio {
public:
    // Decodes the Ogg Vorbis data (read only here) into voice 0 of a pool of `voices` (at least 1).
    CAudioStatic(IDirectSound* device, const void* data, uint32_t size, int voices);
    ~CAudioStatic() override;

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
    bool IsPlayable() const override { return !m_Active.empty(); }

    const std::vector<int>& GetActiveVoices() const { return m_Active; }
    const std::deque<int>& GetFreeVoices() const { return m_Free; }

private:
    int ChooseVoice();
    // Releases an active voice that is neither playing nor paused, while another stays active.
    bool ReclaimIfIdle(int index);
    void Release(int index);

    std::vector<StaticVoice*> m_Voices;
    std::vector<int> m_Active;
    std::deque<int> m_Free;
};
