/*
 * Runs sound on a thread of its own, which creates the DirectSound device and handles the sounds
 * and 3D sets. Other threads pack each request into a heap block and post it as a thread message;
 * the thread's loop takes it out, Dispatch carries it out and Finish either wakes the poster or
 * frees the block. Start must succeed before sounds can be created, and Shutdown ends the thread.
 * The lists of sounds and sets have no lock, so code that uses them must run on the sound thread.
 * Pointers in commands are looked up in those lists before use.
 */
#include "audio/CAudioManager.h"

#include <algorithm>

#include "audio/CAudioStatic.h"
#include "audio/CAudioStreaming.h"

namespace {

// Each entry is allocated here and must be deleted by whoever owns the list. Missing texts become
// empty strings, and TRUE asks for the next device.
BOOL CALLBACK CollectDevice(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context) {
    auto* list = static_cast<std::vector<SoundDeviceInfo*>*>(context);
    list->push_back(new SoundDeviceInfo{guid, description ? description : "", module ? module : ""});
    return TRUE;
}

// A zero timeout only looks. Both events are manual-reset, so looking does not clear them.
bool IsSet(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// Ends a command on the sound thread: a waiting poster is woken and frees the block itself.
template <class Block>
void Finish(Block* block) {
    // Once the event is set the poster may free the block at any moment, so nothing may touch it
    // after this call.
    if (block->m_hEvent) {
        SetEvent(block->m_hEvent);
    } else {
        delete block;
    }
}

// A position or a velocity of the listener or of a 3D buffer, in force at the next commit.
template <class Placed, class Block>
void SetDeferredVector(Placed* placed, bool position, const Block& block) {
    // Null stands for no listener or a voice that is gone; the command is then dropped.
    if (!placed) return;
    if (position)
        placed->SetPosition(block.m_fX, block.m_fY, block.m_fZ, DS3D_DEFERRED);
    else
        placed->SetVelocity(block.m_fX, block.m_fY, block.m_fZ, DS3D_DEFERRED);
}

}  // namespace

// Manual-reset and initially clear: each event records a state that several waits can see, until
// it is reset explicitly.
CAudioManager::CAudioManager()
    : m_hRunning(CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_hStopped(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

// The thread uses both events until it ends, so it is stopped before their handles are closed.
CAudioManager::~CAudioManager() {
    Shutdown();
    CloseHandle(m_hRunning);
    CloseHandle(m_hStopped);
    for (SoundDeviceInfo* info : m_Devices) delete info;
}

// Returns only when the thread has reported success or failure. A second Start while running is
// refused and leaves the running thread alone.
HRESULT CAudioManager::Start(HWND window, bool use3D) {
    if (IsSet(m_hRunning)) return E_FAIL;
    // A failed start leaves the stopped event set; the new thread must not be judged by it.
    if (m_hThread) Shutdown();
    ResetEvent(m_hStopped);
    m_hWindow = window;
    m_b3D = use3D;
    m_pDevice = nullptr;
    m_pPrimary = nullptr;
    m_pListener = nullptr;
    // Created suspended, so the handle and thread id are stored before the thread runs its first
    // instruction.
    m_hThread = CreateThread(nullptr, 0, SoundThread, this, CREATE_SUSPENDED, &m_nThreadId);
    if (!m_hThread) return E_FAIL;
    ResumeThread(m_hThread);
    // The thread sets exactly one of these when its setup ends: index 0 means it runs, index 1
    // that it gave up.
    HANDLE states[2] = {m_hRunning, m_hStopped};
    if (WaitForMultipleObjects(2, states, FALSE, INFINITE) != WAIT_OBJECT_0) return E_FAIL;
    while (!PostThreadMessageA(m_nThreadId, SM_START, 0, 0)) Sleep(0);
    // Posting fails until the thread has a message queue, which it gets only after reporting that
    // it runs. Once the loop above gets through, later commands have a queue to land in.
    return S_OK;
}

// Also serves after a failed start, where the thread has ended by itself, and does nothing harmful
// when called twice. It must not be called on the sound thread, which would wait for its own end.
HRESULT CAudioManager::Shutdown() {
    if (IsSet(m_hRunning) && PostThreadMessageA(m_nThreadId, SM_QUIT, 0, 0)) {
        WaitForSingleObject(m_hStopped, INFINITE);
    }
    if (m_hThread) {
        // The thread has set its stopped event as its last act; let it return before its handle goes.
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    // Both states are cleared so that Start can be used again.
    ResetEvent(m_hRunning);
    ResetEvent(m_hStopped);
    return 0;
}

// With sync 0 the command is posted and the sound thread frees the block; with sync 1 the caller
// waits until it has been carried out and the block is freed here.
template <class Block>
void CAudioManager::Command(UINT code, Block* block, int sync) {
    // Any other value drops the command without posting it, and the block goes with it.
    if (sync != 0 && sync != 1) {
        delete block;
        return;
    }
    if (Post(code, block, sync == 1) && sync == 1) delete block;
}

// The sound is built on the sound thread while the caller waits for the result, so this must not
// be called on that thread. Null means the manager is not running, the post failed or the data
// could not be played.
CAudio* CAudioManager::CreateSound(const void* data, uint32_t size, bool streamed, int voices) {
    if (!IsSet(m_hRunning)) return nullptr;
    // At least one voice is asked for, so 0 becomes 1. The device pointer may be read here because
    // it was set before the running event.
    auto* block = new SoundCreateBlock{m_pDevice, nullptr, data, size, streamed ? 1u : 0u,
                                       static_cast<uint32_t>(std::max(voices, 1)), nullptr};
    if (!Post(SM_CREATE, block, true)) return nullptr;
    CAudio* sound = block->m_pResult;
    // The block is ours again after a wait, so the result is read before it is deleted.
    delete block;
    return sound;
}

// A null sound is ignored before a block is made. A sound destroyed in the meantime is caught on
// the sound thread, which looks it up first. Volume and pan are filled with 0 because plain play
// does not read them.
void CAudioManager::PlaySound(CAudio* sound, bool loop, int sync) {
    if (sound) Command(SM_PLAY, new SoundPlayBlock{sound, 0.0f, 0.0f, loop, nullptr}, sync);
}

void CAudioManager::PauseSound(CAudio* sound, int sync) {
    if (sound) Command(SM_PAUSE, new SoundCommandBlock{sound, nullptr}, sync);
}

void CAudioManager::ResumeSound(CAudio* sound, int sync) {
    if (sound) Command(SM_RESUME, new SoundCommandBlock{sound, nullptr}, sync);
}

void CAudioManager::StopSound(CAudio* sound, int sync) {
    if (sound) Command(SM_STOP, new SoundCommandBlock{sound, nullptr}, sync);
}

void CAudioManager::SetSoundVolume(CAudio* sound, float volume, int sync) {
    if (sound) Command(SM_SET_VOLUME, new SoundValueBlock{sound, volume, nullptr}, sync);
}

// On failure both outputs are left as they were.
HRESULT CAudioManager::GetMemoryUsage(uint32_t* software, uint32_t* hardware) {
    if (!IsSet(m_hRunning)) return E_FAIL;
    auto* block = new SoundMemoryBlock{0, 0, nullptr};
    if (!Post(SM_GET_MEMORY, block, true)) return E_FAIL;
    *software = block->m_nSoftware;
    *hardware = block->m_nHardware;
    delete block;
    return S_OK;
}

DWORD WINAPI CAudioManager::SoundThread(LPVOID param) {
    auto* manager = static_cast<CAudioManager*>(param);
    // A failed setup has released what it made and reported the stop itself, so CleanUp must not
    // run after it.
    if (!manager->SetUpDirectSound()) return 0;
    manager->RunLoop();
    manager->CleanUp();
    return 0;
}

// Each failure releases what exists so far, last made first, and sets the stopped event; without
// that event Start would wait forever.
bool CAudioManager::SetUpDirectSound() {
    DirectSoundEnumerateA(CollectDevice, &m_Devices);
    for (SoundDeviceInfo* info : m_Devices) delete info;
    m_Devices.clear();

    if (FAILED(DirectSoundCreate(nullptr, &m_pDevice, nullptr))) {
        m_pDevice = nullptr;
        SetEvent(m_hStopped);
        return false;
    }
    // Priority level is what allows the primary buffer's format to be set further down.
    if (FAILED(m_pDevice->SetCooperativeLevel(m_hWindow, DSSCL_PRIORITY))) {
        m_pDevice->Release();
        m_pDevice = nullptr;
        SetEvent(m_hStopped);
        return false;
    }
    // A primary buffer is described with size 0 and no format; its format is set afterwards.
    DSBUFFERDESC desc{36, DSBCAPS_PRIMARYBUFFER | (m_b3D ? DSBCAPS_CTRL3D : 0u), 0, 0, nullptr, GUID_NULL};
    HRESULT hr = m_pDevice->CreateSoundBuffer(&desc, &m_pPrimary, nullptr);
    // If 3D is not implemented, the buffer is tried once more without it, and the cleared flag
    // keeps the listener from being asked for.
    if (hr == E_NOTIMPL && m_b3D) {
        m_b3D = 0;
        desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
        hr = m_pDevice->CreateSoundBuffer(&desc, &m_pPrimary, nullptr);
    }
    if (FAILED(hr)) {
        m_pPrimary = nullptr;
        m_pDevice->Release();
        m_pDevice = nullptr;
        SetEvent(m_hStopped);
        return false;
    }
    // 16-bit stereo: 2 channels of 2 bytes make 4 bytes a frame, and 44100 frames make 176400
    // bytes a second.
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    if (FAILED(m_pPrimary->SetFormat(&format))) {
        m_pPrimary->Release();
        m_pPrimary = nullptr;
        m_pDevice->Release();
        m_pDevice = nullptr;
        SetEvent(m_hStopped);
        return false;
    }
    if (m_b3D) {
        void* listener = nullptr;
        // A missing listener does not fail the setup: ordinary sounds work, while 3D sets are not
        // created and listener commands do nothing.
        m_pListener = SUCCEEDED(m_pPrimary->QueryInterface(IID_IDirectSound3DListener, &listener))
                          ? static_cast<IDirectSound3DListener*>(listener)
                          : nullptr;
    }
    // Set last, because Start returns on it and other threads may then use the device pointer.
    SetEvent(m_hRunning);
    return true;
}

void CAudioManager::RunLoop() {
    bool quit = false;
    std::vector<WaitEntry> entries;
    std::vector<HANDLE> handles;
    while (!quit) {
        // Rebuilt on every turn, since a command may have added or deleted sounds and an old entry
        // could name an owner that no longer exists.
        entries.clear();
        for (CAudio* sound : m_Sounds) sound->CollectWaitHandles(&entries);
        // One wait covers only so many events; the streams, created first, come first.
        if (entries.size() > PLATFORM_MAX_WAIT_OBJECTS) entries.resize(PLATFORM_MAX_WAIT_OBJECTS);
        handles.clear();
        for (const WaitEntry& entry : entries) handles.push_back(entry.m_hEvent);
        const DWORD count = static_cast<DWORD>(handles.size());
        const DWORD result =
            MsgWaitForMultipleObjects(count, handles.data(), FALSE, INFINITE, QS_POSTMESSAGE);
        // Results below the count are sound events, and the count itself means a posted message.
        // With two handles, 0 and 1 are events and 2 is a message.
        if (result < WAIT_OBJECT_0 + count) {
            entries[result - WAIT_OBJECT_0].m_pOwner->OnHandleSignalled(&entries[result - WAIT_OBJECT_0]);
            // Back to a fresh wait, which reports the lowest ready index, so sound events that are
            // already due go before commands.
            continue;
        }
        // The queue must be emptied here: the wait wakes for new messages, not for ones an earlier
        // look left behind. Draining goes on past SM_QUIT, so commands already queued behind it
        // are still finished.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) Dispatch(msg, &quit);
    }
}

void CAudioManager::CleanUp() {
    // Cleared first, so that new calls which test this event are turned away while the sounds are
    // going.
    ResetEvent(m_hRunning);
    while (!m_Sounds.empty()) {
        CAudio* sound = m_Sounds.front();
        // All voices are stopped before the sound is deleted.
        sound->Stop(-1);
        m_Sounds.erase(m_Sounds.begin());
        delete sound;
    }
    // The sets' buffers belong to the device that goes now; a set named after this is ignored.
    for (Sound3DSet* set : m_Sets) delete set;
    m_Sets.clear();
    // The listener was obtained from the primary buffer and the buffer from the device, so they
    // are released in that order.
    if (m_pListener) m_pListener->Release();
    m_pListener = nullptr;
    m_pPrimary->Release();
    m_pPrimary = nullptr;
    m_pDevice->SetCooperativeLevel(m_hWindow, DSSCL_NORMAL);
    m_pDevice->Release();
    m_pDevice = nullptr;
    // Shutdown waits for this, so everything must be released by now.
    SetEvent(m_hStopped);
}

// Type 0 gives a static sound with the requested number of voices; any other type gives a
// streaming one, which ignores that number.
CAudio* CAudioManager::Create(const SoundCreateBlock& block) {
    CAudio* sound = nullptr;
    if (block.m_nType == 0) {
        sound = new CAudioStatic(block.m_pDevice, block.m_pData, block.m_nSize, static_cast<int>(block.m_nVoices));
    } else {
        sound = new CAudioStreaming(block.m_pDevice, block.m_pData, block.m_nSize);
    }
    // Missing or broken data gives no sound at all, so callers see one answer: null.
    if (!sound->IsPlayable()) {
        delete sound;
        return nullptr;
    }
    // The list owns the sound until it is destroyed by command or in CleanUp; callers only borrow
    // the pointer.
    m_Sounds.push_back(sound);
    return sound;
}

Sound3DSet* CAudioManager::Create3D(const Sound3DCreateBlock& block) {
    // A set needs the listener that hears it: a thread started without 3D makes none.
    if (!m_pListener) return nullptr;
    auto* set = new Sound3DSet(block.m_pDevice, block.m_pData, block.m_nSize);
    if (!set->IsPlayable()) {
        delete set;
        return nullptr;
    }
    // Owned by the list like a sound, and from here on accepted by the commands that name it.
    m_Sets.push_back(set);
    return set;
}

// Compares addresses without following the pointer, so it can be asked about a sound that has
// already been deleted.
bool CAudioManager::Holds(const CAudio* sound) const {
    return std::find(m_Sounds.begin(), m_Sounds.end(), sound) != m_Sounds.end();
}

bool CAudioManager::Holds(const Sound3DSet* set) const {
    return std::find(m_Sets.begin(), m_Sets.end(), set) != m_Sets.end();
}

// A voice belongs to a set, so each living set is asked in turn.
bool CAudioManager::Holds(const Voice3D* voice) const {
    return std::any_of(m_Sets.begin(), m_Sets.end(), [voice](const Sound3DSet* set) { return set->Holds(voice); });
}

// Each block must reach Finish exactly once on every path, also when its sound is unknown;
// otherwise a waiting poster would never wake, or the block would never be freed.
void CAudioManager::Dispatch(const MSG& msg, bool* quit) {
    switch (msg.message) {
        case SM_QUIT:
            *quit = true;
            break;
        case SM_GET_MEMORY: {
            auto* block = reinterpret_cast<SoundMemoryBlock*>(msg.wParam);
            // The sounds add their bytes to these counts, so they must start from zero.
            block->m_nHardware = 0;
            block->m_nSoftware = 0;
            for (CAudio* sound : m_Sounds) sound->GetMemoryUsage(&block->m_nSoftware, &block->m_nHardware);
            Finish(block);
            break;
        }
        case SM_CREATE: {
            auto* block = reinterpret_cast<SoundCreateBlock*>(msg.wParam);
            // Stored before Finish wakes the poster, which reads it at once.
            block->m_pResult = Create(*block);
            Finish(block);
            break;
        }
        case SM_PLAY_EX:
        case SM_PLAY: {
            auto* block = reinterpret_cast<SoundPlayBlock*>(msg.wParam);
            if (Holds(block->m_pSound) && msg.message == SM_PLAY_EX) {
                block->m_pSound->PlayEx(block->m_fVolume, block->m_fPan, block->m_bLoop);
            } else if (Holds(block->m_pSound)) {
                block->m_pSound->Play(block->m_bLoop);
            }
            Finish(block);
            break;
        }
        case SM_PAUSE:
        case SM_RESUME:
        case SM_STOP:
        case SM_DESTROY: {
            auto* block = reinterpret_cast<SoundCommandBlock*>(msg.wParam);
            CAudio* sound = block->m_pSound;
            // A sound that is not in the list is left untouched, and the command still ends
            // normally, so its poster cannot tell the difference.
            if (!Holds(sound)) {
                Finish(block);
                break;
            }
            if (msg.message == SM_PAUSE) sound->Pause(-1);
            if (msg.message == SM_RESUME) sound->Resume(-1);
            if (msg.message == SM_STOP || msg.message == SM_DESTROY) sound->Stop(-1);
            if (msg.message == SM_DESTROY) {
                // Removed from the list before it is deleted, so that later commands and the next
                // collection of wait handles no longer find it.
                m_Sounds.erase(std::remove(m_Sounds.begin(), m_Sounds.end(), sound), m_Sounds.end());
                delete sound;
            }
            Finish(block);
            break;
        }
        case SM_SET_VOLUME:
        case SM_SET_PAN: {
            auto* block = reinterpret_cast<SoundValueBlock*>(msg.wParam);
            if (Holds(block->m_pSound) && msg.message == SM_SET_VOLUME) {
                block->m_pSound->SetVolume(block->m_fValue, -1);
            } else if (Holds(block->m_pSound)) {
                block->m_pSound->SetPan(block->m_fValue, -1);
            }
            Finish(block);
            break;
        }
        default:
            // SM_START only tells Start that the queue exists; other codes carry nothing we know.
            if (msg.message >= SM_CREATE_3D && msg.message <= SM_LISTENER_COMMIT) Dispatch3D(msg);
            break;
    }
}

// Follows the same rules as Dispatch: look up the set or voice, act only if it is held, then
// finish the block. A new 3D code must lie within the range tested there to arrive here.
void CAudioManager::Dispatch3D(const MSG& msg) {
    switch (msg.message) {
        case SM_CREATE_3D: {
            auto* block = reinterpret_cast<Sound3DCreateBlock*>(msg.wParam);
            block->m_pResult = Create3D(*block);
            Finish(block);
            break;
        }
        case SM_DESTROY_3D: {
            auto* block = reinterpret_cast<Sound3DSetBlock*>(msg.wParam);
            if (Holds(block->m_pSet)) {
                // Off the list first, so neither a later command for the set nor one for its
                // voices can reach the deleted object.
                m_Sets.erase(std::remove(m_Sets.begin(), m_Sets.end(), block->m_pSet), m_Sets.end());
                delete block->m_pSet;
            }
            Finish(block);
            break;
        }
        case SM_ADD_3D_VOICE: {
            auto* block = reinterpret_cast<Voice3DAddBlock*>(msg.wParam);
            // An unknown set gives a null voice.
            block->m_pResult = Holds(block->m_pSet) ? block->m_pSet->AddVoice() : nullptr;
            Finish(block);
            break;
        }
        case SM_REMOVE_3D_VOICE: {
            auto* block = reinterpret_cast<Voice3DBlock*>(msg.wParam);
            // The voice is removed through its own set, and its pointer must not be used again.
            if (Holds(block->m_pVoice)) block->m_pVoice->m_pSet->RemoveVoice(block->m_pVoice);
            Finish(block);
            break;
        }
        case SM_LISTENER_POSITION:
        case SM_LISTENER_VELOCITY: {
            auto* block = reinterpret_cast<ListenerVectorBlock*>(msg.wParam);
            // Takes effect only at the next commit, so several moves can be made to be heard
            // together.
            SetDeferredVector(m_pListener, msg.message == SM_LISTENER_POSITION, *block);
            Finish(block);
            break;
        }
        case SM_PLAY_3D_VOICE: {
            auto* block = reinterpret_cast<Voice3DPlayBlock*>(msg.wParam);
            if (Holds(block->m_pVoice)) block->m_pVoice->Play(block->m_bLoop != 0);
            Finish(block);
            break;
        }
        case SM_3D_VOICE_POSITION:
        case SM_3D_VOICE_VELOCITY: {
            auto* block = reinterpret_cast<Voice3DVectorBlock*>(msg.wParam);
            // The buffer is read only if the voice is still held; otherwise null makes the next
            // call do nothing.
            IDirectSound3DBuffer* placed = Holds(block->m_pVoice) ? block->m_pVoice->m_p3DBuffer : nullptr;
            SetDeferredVector(placed, msg.message == SM_3D_VOICE_POSITION, *block);
            Finish(block);
            break;
        }
        case SM_LISTENER_ORIENTATION: {
            auto* block = reinterpret_cast<ListenerOrientationBlock*>(msg.wParam);
            // Front and top go over in one deferred call, so the listener is never heard with only
            // one of them changed.
            if (m_pListener) {
                m_pListener->SetOrientation(block->m_fFrontX, block->m_fFrontY, block->m_fFrontZ, block->m_fTopX,
                                            block->m_fTopY, block->m_fTopZ, DS3D_DEFERRED);
            }
            Finish(block);
            break;
        }
        case SM_LISTENER_COMMIT:
            // Applies all deferred listener and voice settings at once. This message brings no
            // block, so there is nothing to finish.
            if (m_pListener) m_pListener->CommitDeferredSettings();
            break;
        default:
            // 0x46A to 0x46C are no commands.
            break;
    }
}
