// A DirectSound device whose mixer the test drives, with the primary format the sound thread sets.
#pragma once

#include <vector>

#include "platform/dsound.h"

class ManualDevice {
public:
    ManualDevice();
    ~ManualDevice();
    IDirectSound* Get() const { return ds_; }
    // Interleaved stereo.
    std::vector<int16_t> Mix(DWORD frames);

private:
    IDirectSound* ds_ = nullptr;
    IDirectSoundBuffer* primary_ = nullptr;
};

class CAudio;

// Passes of the sound thread: while one of the sound's events is signalled, the lowest is handed
// over, exactly one per pass.
void RunSoundPasses(CAudio* sound);
