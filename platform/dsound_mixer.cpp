// The software mixer of a DirectSound device and the SDL device it feeds.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/dsound_internal.h"

namespace dsound {
namespace {

void SDLCALL AudioCallback(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<Mixer*>(userdata);
    // The device is opened with the output's channel count, so one frame is 2 bytes per channel.
    const int frameBytes = 2 * std::max<int>(1, mixer->output.nChannels);
    mixer->Mix(reinterpret_cast<int16_t*>(stream), static_cast<DWORD>(len / frameBytes));
}

std::atomic<unsigned long long> g_lastSampleSerial{0};

// The live mixers, with the lock taken before any mixer's own. Never destroyed, so that a
// device released while the program ends still finds them.
struct MixerList {
    std::mutex lock;
    std::vector<Mixer*> mixers;
};
MixerList& Mixers() {
    static MixerList* list = new MixerList;
    return *list;
}

}  // namespace

SampleData::SampleData() : serial(++g_lastSampleSerial) {}

bool IsPlayableFormat(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
           f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
           f.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

Mixer::Mixer() {
    std::lock_guard<std::mutex> guard(Mixers().lock);
    Mixers().mixers.push_back(this);
}

Mixer::~Mixer() {
    CloseOutput();
    std::lock_guard<std::mutex> guard(Mixers().lock);
    std::vector<Mixer*>& list = Mixers().mixers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

HRESULT Mixer::OpenOutput(bool manual) {
    if (manual || device_ != 0) return DS_OK;
    if (!sdlAudio_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            SDL_TLSCleanup();  // see CloseOutput
            return DSERR_NODRIVER;
        }
        sdlAudio_ = true;
    }
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = static_cast<int>(output.nSamplesPerSec);
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(output.nChannels);
    want.samples = 1024;
    want.callback = AudioCallback;
    want.userdata = this;
    // No allowed changes: SDL converts to whatever the card takes, the callback sees our format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return DSERR_NODRIVER;
    SDL_PauseAudioDevice(device_, 0);
    return DS_OK;
}

void Mixer::CloseOutput() {
    // Closing waits for a running callback, which takes the lock: never call this holding it.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (sdlAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL keeps per-thread data (its error text) for the thread that opened audio and frees
        // it only for threads of its own; the sound thread that does this ends soon after.
        SDL_TLSCleanup();
    }
    sdlAudio_ = false;
}

HRESULT Mixer::ChangeOutput(const WAVEFORMATEX& format) {
    const bool wasOpen = device_ != 0;
    if (wasOpen) SDL_CloseAudioDevice(device_);
    device_ = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        output = format;
    }
    return wasOpen ? OpenOutput(false) : DS_OK;
}

void Mixer::Mix(int16_t* out, DWORD frames) {
    std::lock_guard<std::mutex> guard(lock);
    const WORD channels = output.nChannels;
    const size_t samples = static_cast<size_t>(frames) * channels;
    accum_.assign(samples, 0.0f);
    // A buffer may stop (and so leave nothing to mix) inside MixInto; the list itself is stable.
    for (SoundBuffer* buffer : buffers) buffer->MixInto(accum_.data(), frames, output.nSamplesPerSec, channels);
    for (size_t i = 0; i < samples; ++i) {
        const float v = std::round(accum_[i]);
        out[i] = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
}

}  // namespace dsound

std::vector<DirectSoundBufferState> DirectSoundBufferStates() {
    std::vector<DirectSoundBufferState> states;
    std::lock_guard<std::mutex> listed(dsound::Mixers().lock);
    for (dsound::Mixer* mixer : dsound::Mixers().mixers) {
        std::lock_guard<std::mutex> guard(mixer->lock);
        for (const dsound::SoundBuffer* buffer : mixer->buffers) states.push_back(buffer->State());
    }
    return states;
}
