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

    // The current host's volume controls, or null when it offers none; a control left without them says so
    // in the log once.
    static LUAudioServices* Current();
};
