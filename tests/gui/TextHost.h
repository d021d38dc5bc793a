// A fake host that also offers the data controls' services: a settable running time, fixed-width
// fonts (10 px a character, 20 px high) and a record of unscaled texts.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "Lum/controls/lutextservices.h"

class TextHost : public FakeHost, public LUTextServices {
public:
    double RunningTimeMs() const override { return timeMs; }
    float TextWidth(int, const char* text) const override { return 10.0f * float(std::strlen(text)); }
    float TextHeight(int, const char*) const override { return 20.0f; }
    HRESULT DrawText(IDirect3DDevice3*, float x, float y, const char* text, D3DCOLOR colour, uint32_t flags,
                     int fontId) override {
        plain.push_back(Text{1.0f, 1.0f, x, y, text, colour, flags, fontId});
        return S_OK;
    }

    double timeMs = 0.0;
    std::vector<Text> plain;
};
