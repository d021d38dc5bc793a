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
