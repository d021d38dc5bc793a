// A fake GUI host with the game's volume controls, for the screens that move them.
#pragma once

#include <vector>

#include "../gui/FakeHost.h"
#include "Lum/controls/luaudioservices.h"

class OptionsHost : public FakeHost, public LUAudioServices {
public:
    void SetMusicVolume(float v) override { music.push_back(v); }
    void SetEffectsVolume(float v) override { effects.push_back(v); }
    std::vector<float> music, effects;
};
