// What the data controls need of the GUI system beyond LUHost: the application's running time,
// font metrics by font id and unscaled text. The GUI system implements it beside LUHost; the
// controls find it on the current host.
#pragma once

#include <cstdint>

#include "Lum/luhost.h"

class LUTextServices {
public:
    virtual ~LUTextServices() = default;
    // Milliseconds since the application started.
    virtual double RunningTimeMs() const = 0;
    // Width and height of the text in the font of that id at its normal scale.
    virtual float TextWidth(int fontId, const char* text) const = 0;
    virtual float TextHeight(int fontId, const char* text) const = 0;
    // Text in the font of that id at its normal scale; the colour comes before the flags.
    virtual HRESULT DrawText(IDirect3DDevice3* device, float x, float y, const char* text, D3DCOLOR colour,
                             uint32_t flags, int fontId) = 0;

    // The current host's services, or null (reported in the log) when it offers none.
    static LUTextServices* Current();
};
