// The game's volume controls as the sliders need them. The GUI system implements it beside
// LUHost; the sliders find it on the current host.
#pragma once

#include "Lum/luhost.h"

class LUAudioServices {
public:
    virtual ~LUAudioServices() = default;
    // Volumes from 0 to 1.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetEffectsVolume(float volume) = 0;

    // The current host's volume controls, or null (reported in the log) when it offers none.
    static LUAudioServices* Current();
};
