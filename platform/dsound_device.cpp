// The DirectSound device: buffer creation, duplicates, the cooperative level, and the entry points.
#include <atomic>

#include "platform/dsound_internal.h"

namespace dsound {
namespace {

// Creates sound devices and, through them, the buffers that share one mixer per device.
// DirectSoundCreate builds the device, opens its output and hands it over only if that worked. The
// caller must then set a cooperative level before it can create buffers. The two switches are read
// while a device is being created, so they must be set before that and don't affect existing
// devices.
std::atomic<bool> g_manualMixing{false};
std::atomic<bool> g_3dSupport{true};

class DirectSound final : public SingleInterface<IDirectSound, IID_IDirectSound> {
public:
    DirectSound() : mixer_(std::make_shared<Mixer>()) {
        // Until the primary's SetFormat: what the mixer offers by default.
        mixer_->output = {WAVE_FORMAT_PCM, 2, 22050, 22050 * 4, 4, 16, 0};
    }
    // Buffers and listeners share the mixer and may outlive the device, so the output is closed
    // here without waiting for the last of them.
    ~DirectSound() override { mixer_->CloseOutput(); }

    HRESULT Open() { return mixer_->OpenOutput(g_manualMixing.load()); }
    Mixer& GetMixer() { return *mixer_; }

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, IUnknown* outer) override {
        if (!desc || !buffer || outer) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        // The level stays 0 until SetCooperativeLevel accepts one.
        if (level_ == 0) return DSERR_PRIOLEVELNEEDED;
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
            // Without 3D sound callers fall back to plain stereo on E_NOTIMPL.
            if ((desc->dwFlags & DSBCAPS_CTRL3D) && !supports3D_) return E_NOTIMPL;
            *buffer = new SoundBuffer(mixer_, desc->dwFlags);
            return DS_OK;
        }
        if (!desc->lpwfxFormat || !IsPlayableFormat(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
        if ((desc->dwFlags & DSBCAPS_CTRL3D) && !supports3D_) return E_NOTIMPL;
        const WAVEFORMATEX& format = *desc->lpwfxFormat;
        // Cuts the size to whole frames: 1002 bytes with 4-byte frames become 1000. A size below
        // one frame becomes 0 and is refused, since MixInto needs at least one frame.
        DWORD bytes = desc->dwBufferBytes - desc->dwBufferBytes % format.nBlockAlign;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX || bytes == 0) {
            return DSERR_INVALIDPARAM;
        }
        auto samples = std::make_shared<SampleData>();
        // Fills the buffer with silence, which is 0x80 for unsigned 8-bit samples.
        samples->bytes.assign(bytes, format.wBitsPerSample == 8 ? 0x80 : 0);
        *buffer = new SoundBuffer(mixer_, desc->dwFlags & ~DSBCAPS_LOCHARDWARE, format, std::move(samples));
        return DS_OK;
    }

    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* duplicate) override {
        if (!original || !duplicate) return DSERR_INVALIDPARAM;
        *duplicate = nullptr;
        // Gives null for a buffer of another implementation, which has no samples to share.
        auto* source = dynamic_cast<SoundBuffer*>(original);
        // GetCaps refuses a structure whose size isn't filled in.
        DSBCAPS caps{sizeof(DSBCAPS), 0, 0, 0, 0};
        if (!source || FAILED(source->GetCaps(&caps)) || (caps.dwFlags & DSBCAPS_PRIMARYBUFFER)) {
            return DSERR_INVALIDCALL;
        }
        *duplicate = source->Duplicate();
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
        level_ = level;
        return DS_OK;
    }

private:
    std::shared_ptr<Mixer> mixer_;
    DWORD level_ = 0;
    // Copied once, so one device gives the same answer for its whole life.
    const bool supports3D_ = g_3dSupport.load();
};

}  // namespace
}  // namespace dsound

HRESULT DirectSoundCreate(LPCGUID device, LPDIRECTSOUND* sound, IUnknown* outer) {
    if (!sound || outer) return DSERR_INVALIDPARAM;
    *sound = nullptr;
    // Only the default device exists, named by a null pointer or a null GUID.
    if (device && *device != GUID_NULL) return DSERR_NODRIVER;
    auto* created = new dsound::DirectSound();
    const HRESULT hr = created->Open();
    if (FAILED(hr)) {
        // Drops the only reference, which deletes the device and its mixer.
        created->Release();
        return hr;
    }
    *sound = created;
    return DS_OK;
}

HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context) {
    if (!callback) return DSERR_INVALIDPARAM;
    // The null GUID is one that DirectSoundCreate accepts. The callback's result doesn't matter,
    // as no second device follows.
    callback(nullptr, "Primary Sound Driver", "", context);
    return DS_OK;
}

void DirectSoundSetManualMixing(bool manual) { dsound::g_manualMixing = manual; }

void DirectSoundSet3DSupport(bool supported) { dsound::g_3dSupport = supported; }

// `out` needs room for `frames` times the output's channel count. A null or foreign device fails
// the cast and is refused.
HRESULT DirectSoundMix(LPDIRECTSOUND sound, SHORT* out, DWORD frames) {
    auto* device = dynamic_cast<dsound::DirectSound*>(sound);
    if (!device || !out) return DSERR_INVALIDPARAM;
    device->GetMixer().Mix(out, frames);
    return DS_OK;
}
