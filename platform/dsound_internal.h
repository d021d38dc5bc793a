// Inside the DirectSound stand-in: the mixer a device shares with its buffers and SDL's thread.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/dsound.h"

namespace dsound {

class SoundBuffer;

// The samples of a buffer and of all its duplicates.
struct SampleData {
    SampleData();
    std::vector<uint8_t> bytes;
    unsigned long long serial;  // from 1, in the order made
};

struct ListenerState {
    D3DVECTOR position{0.0f, 0.0f, 0.0f};
    D3DVECTOR velocity{0.0f, 0.0f, 0.0f};
    D3DVECTOR front{0.0f, 0.0f, 1.0f};
    D3DVECTOR top{0.0f, 1.0f, 0.0f};
};

struct SourceState {
    D3DVECTOR position{0.0f, 0.0f, 0.0f};
    D3DVECTOR velocity{0.0f, 0.0f, 0.0f};
    float minDistance = DS3D_DEFAULTMINDISTANCE;
    float maxDistance = DS3D_DEFAULTMAXDISTANCE;
};

// A setting of 3D sound: in force at once, or kept until the listener commits.
template <class State>
struct Deferrable {
    State current;
    State pending;
    // Sets the member of the pending state, and of the current one unless deferred.
    template <class Member, class Value>
    void Set(Member State::*member, const Value& value, DWORD apply) {
        pending.*member = value;
        if (apply != DS3D_DEFERRED) current.*member = value;
    }
    void Commit() { current = pending; }
};

// IUnknown of an object that answers for one interface: counted from 1, deleted at 0.
template <class Interface, const IID& kInterface>
class SingleInterface : public Interface {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != kInterface) return E_NOINTERFACE;
        *ppv = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

private:
    ULONG refs_ = 1;
};

// One per device. `lock` guards the output format, the buffer list and every buffer's play state
// and samples; the audio callback takes it for each block it mixes.
class Mixer {
public:
    // A mixer is listed from its making to its end, for DirectSoundBufferStates.
    Mixer();
    ~Mixer();

    std::mutex lock;
    WAVEFORMATEX output{};
    std::vector<SoundBuffer*> buffers;
    Deferrable<ListenerState> listener;

    // Under the lock: the listener's and every 3D buffer's deferred settings come into force.
    void Commit3D();

    // Opens SDL's default device in the output format (once; the manual mode opens nothing).
    HRESULT OpenOutput(bool manual);
    void CloseOutput();
    // Closes and reopens the device around a change of the output format.
    HRESULT ChangeOutput(const WAVEFORMATEX& format);
    // Sums every playing buffer into `out` (16-bit, output channels); takes the lock.
    void Mix(int16_t* out, DWORD frames);

private:
    uint32_t device_ = 0;
    bool sdlAudio_ = false;
    std::vector<float> accum_;
};

// Checks a PCM format a secondary buffer can hold.
bool IsPlayableFormat(const WAVEFORMATEX& format);

// The listener of a device's 3D primary buffer.
IDirectSound3DListener* NewListener(std::shared_ptr<Mixer> mixer);

class SoundBuffer final : public IDirectSoundBuffer, public IDirectSoundNotify, public IDirectSound3DBuffer {
public:
    // Secondary: a fresh zeroed sample block, or `shared` for a duplicate.
    SoundBuffer(std::shared_ptr<Mixer> mixer, DWORD flags, const WAVEFORMATEX& format,
                std::shared_ptr<SampleData> samples);
    // Primary: the device's output format.
    explicit SoundBuffer(std::shared_ptr<Mixer> mixer, DWORD flags);
    ~SoundBuffer() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetCaps(LPDSBCAPS caps) override;
    HRESULT GetCurrentPosition(LPDWORD play, LPDWORD write) override;
    HRESULT GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override;
    HRESULT GetVolume(LPLONG volume) override;
    HRESULT GetPan(LPLONG pan) override;
    HRESULT GetFrequency(LPDWORD frequency) override;
    HRESULT GetStatus(LPDWORD status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2, LPDWORD bytes2,
                 DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(LPCWAVEFORMATEX format) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFrequency(DWORD frequency) override;
    HRESULT Stop() override;
    HRESULT Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) override;

    HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override;

    HRESULT GetPosition(LPD3DVECTOR position) override;
    HRESULT GetVelocity(LPD3DVECTOR velocity) override;
    HRESULT GetMinDistance(LPD3DVALUE distance) override;
    HRESULT GetMaxDistance(LPD3DVALUE distance) override;
    HRESULT SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT SetVelocity(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) override;
    HRESULT SetMinDistance(D3DVALUE distance, DWORD apply) override;
    HRESULT SetMaxDistance(D3DVALUE distance, DWORD apply) override;
    // The mixer's lock is held.
    void Commit3D() { source_.Commit(); }

    // A duplicate of this secondary buffer, stopped at 0.
    SoundBuffer* Duplicate();
    // The mixer's lock is held.
    DirectSoundBufferState State() const { return {samples_->serial, volume_, playing_, looping_}; }
    // Adds this buffer's next `frames` output frames to `accum`; the mixer's lock is held.
    void MixInto(float* accum, DWORD frames, DWORD outRate, WORD outChannels);

private:
    struct Staged {
        DWORD offset;
        std::vector<uint8_t> bytes;
    };

    bool IsPrimary() const { return (flags_ & DSBCAPS_PRIMARYBUFFER) != 0; }
    bool Is3D() const { return (flags_ & DSBCAPS_CTRL3D) != 0 && !IsPrimary(); }
    // The left and right gains of a 3D buffer as the listener hears it now; the lock is held.
    void Gains3D(float* left, float* right) const;
    DWORD Size() const { return static_cast<DWORD>(samples_->bytes.size()); }
    DWORD Frames() const { return Size() / format_.nBlockAlign; }
    // Sets the events of the offsets in (from, to] of the buffer's circle, in bytes.
    void NotifyPassed(DWORD from, DWORD to);
    void StopPlaying();
    float Sample(DWORD frame, int channel) const;
    void UpdateGains();
    // A 3D setting read or written under the lock; the value has been checked.
    template <class Value>
    HRESULT Get3D(Value SourceState::*member, Value* out);
    template <class Value>
    HRESULT Set3D(Value SourceState::*member, const Value& value, DWORD apply);
    HRESULT StageRegion(DWORD offset, DWORD bytes, LPVOID* part, LPDWORD count);
    HRESULT CommitRegion(LPVOID part, DWORD count);

    std::shared_ptr<Mixer> mixer_;
    ULONG refs_ = 1;
    DWORD flags_;
    WAVEFORMATEX format_{};
    std::shared_ptr<SampleData> samples_;
    std::vector<Staged> staged_;
    std::vector<DSBPOSITIONNOTIFY> notify_;
    bool playing_ = false;
    bool looping_ = false;
    double cursor_ = 0.0;  // in source frames
    LONG volume_ = 0;
    LONG pan_ = 0;
    DWORD frequency_ = 0;
    float gainLeft_ = 1.0f;
    float gainRight_ = 1.0f;
    Deferrable<SourceState> source_;
};

}  // namespace dsound
