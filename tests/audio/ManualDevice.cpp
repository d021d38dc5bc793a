/*
 * Sets up a DirectSound device in manual mixing mode, tears it down in reverse order, and stands
 * in for the sound thread by handling signalled events on the caller's thread until none is left.
 */
#include "ManualDevice.h"

#include <algorithm>

#include "audio/CAudio.h"

ManualDevice::ManualDevice() {
    DirectSoundSetManualMixing(true);
    DirectSoundCreate(nullptr, &ds_, nullptr);
    ds_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    DSBUFFERDESC desc{36, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, GUID_NULL};
    ds_->CreateSoundBuffer(&desc, &primary_, nullptr);
    WAVEFORMATEX out{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
    primary_->SetFormat(&out);
}

ManualDevice::~ManualDevice() {
    primary_->Release();
    ds_->Release();
    DirectSoundSetManualMixing(false);
}

std::vector<int16_t> ManualDevice::Mix(DWORD frames) {
    std::vector<int16_t> out(frames * 2);
    DirectSoundMix(ds_, out.data(), frames);
    return out;
}

void RunSoundPasses(CAudio* sound) {
    for (;;) {
        std::vector<WaitEntry> entries;
        // Collected afresh for each pass, because handling an event can change which voices are
        // waited on and so leave older entries stale.
        sound->CollectWaitHandles(&entries);
        auto signalled = std::find_if(entries.begin(), entries.end(), [](const WaitEntry& e) {
            return WaitForSingleObject(e.m_hEvent, 0) == WAIT_OBJECT_0;
        });
        if (signalled == entries.end()) return;
        signalled->m_pOwner->OnHandleSignalled(&*signalled);
    }
}
