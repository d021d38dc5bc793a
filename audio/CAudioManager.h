// Owns the sound thread, on which every DirectSound object and every sound lives. All public
// operations run on the main thread and reach the sound thread as posted commands.
#pragma once

#include <string>
#include <vector>

#include "audio/CAudio.h"
#include "audio/Sound3DSet.h"
#include "audio/SoundThreadMessage.h"
#include "platform/dsound.h"

struct SoundDeviceInfo {
    GUID* m_pGuid;
    std::string m_strDescription;
    std::string m_strModule;
};

class CAudioManager {
public:
    CAudioManager();
    ~CAudioManager();
    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    // E_FAIL when already running or when the thread could not set up DirectSound.
    HRESULT Start(HWND window, bool use3D);
    // Stops the thread, which stops and deletes every sound; always resets both events.
    HRESULT Shutdown();

    // Null when the thread does not run or the data is no playable Ogg Vorbis stream. A streamed
    // sound reads `data` for its whole life, a static one only during this call.
    CAudio* CreateSound(const void* data, uint32_t size, bool streamed, int voices);
    // sync 0 posts and returns; sync 1 waits until the sound thread has done it.
    void PlaySound(CAudio* sound, bool loop, int sync);
    void PauseSound(CAudio* sound, int sync);
    void ResumeSound(CAudio* sound, int sync);
    void StopSound(CAudio* sound, int sync);
    void SetSoundVolume(CAudio* sound, float volume, int sync);
    // The buffer bytes of every sound's active voices; waits for the sound thread.
    HRESULT GetMemoryUsage(uint32_t* software, uint32_t* hardware);

    // Manual-reset: set while the loop runs, respectively once the thread has ended.
    HANDLE GetRunningEvent() const { return m_hRunning; }
    HANDLE GetStoppedEvent() const { return m_hStopped; }

    // The commands that no operation above sends (the 3D path) are posted with these. A block is
    // allocated with new; with wait, it gets an event and the call returns once the command is
    // done, the block the caller's again. False (block deleted) when the thread took nothing or
    // ended first.
    template <class Block>
    bool Post(UINT code, Block* block, bool wait);
    // A command without a block.
    bool Post(UINT code) { return PostThreadMessageA(m_nThreadId, code, 0, 0) != FALSE; }
    // For the blocks that name the device; set while the running event is.
    IDirectSound* GetDevice() const { return m_pDevice; }

private:
    static DWORD WINAPI SoundThread(LPVOID param);
    bool SetUpDirectSound();
    void RunLoop();
    void CleanUp();
    // Handles one command; sets *quit for SM_QUIT.
    void Dispatch(const MSG& msg, bool* quit);
    void Dispatch3D(const MSG& msg);
    CAudio* Create(const SoundCreateBlock& block);
    Sound3DSet* Create3D(const Sound3DCreateBlock& block);
    // A public command: sync 0 posts, sync 1 waits, anything else does nothing.
    template <class Block>
    void Command(UINT code, Block* block, int sync);
    // A sound pointer from the main thread may outlive the thread that made it (a restart).
    bool Holds(const CAudio* sound) const;
    bool Holds(const Sound3DSet* set) const;
    bool Holds(const Voice3D* voice) const;

    IDirectSound* m_pDevice = nullptr;
    IDirectSoundBuffer* m_pPrimary = nullptr;
    IDirectSound3DListener* m_pListener = nullptr;  // null without 3D
    HANDLE m_hRunning;
    HANDLE m_hStopped;
    HWND m_hWindow = nullptr;
    DWORD m_nThreadId = 0;
    HANDLE m_hThread = nullptr;
    uint8_t m_b3D = 0;
    std::vector<CAudio*> m_Sounds;
    std::vector<Sound3DSet*> m_Sets;
    std::vector<SoundDeviceInfo*> m_Devices;
};

template <class Block>
bool CAudioManager::Post(UINT code, Block* block, bool wait) {
    block->m_hEvent = wait ? CreateEventA(nullptr, FALSE, FALSE, nullptr) : nullptr;
    if (!PostThreadMessageA(m_nThreadId, code, reinterpret_cast<WPARAM>(block), 0)) {
        if (block->m_hEvent) CloseHandle(block->m_hEvent);
        delete block;
        return false;
    }
    if (!wait) return true;
    // A thread that leaves its loop before reaching this command never signals it.
    HANDLE waits[2] = {block->m_hEvent, m_hThread};
    const bool done = WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0;
    CloseHandle(block->m_hEvent);
    if (!done) delete block;
    return done;
}
