// The GUI system's host with a hand on the texts: it records every text drawn and can leave all
// of them out, or all but one, so that a text's own pixels and the pixels under it can be told
// apart frame against frame.
#pragma once

#include <string>
#include <vector>

#include "Lum/lusystemhost.h"

class TextProbe : public LUSystemHost {
public:
    enum { ALL = -1, NONE = -2 };

    explicit TextProbe(LUSystem& system) : LUSystemHost(system) {}

    HRESULT DrawTextScaled(float factorX, float factorY, IDirect3DDevice3* device, float x, float y, const char* text,
                           D3DCOLOR colour, uint32_t flags, int fontId) override {
        const int index = int(drawn.size());
        drawn.push_back(Text{text, colour, x, y});
        if (only == ALL || only == index)
            return LUSystemHost::DrawTextScaled(factorX, factorY, device, x, y, text, paint ? paint : colour, flags,
                                                fontId);
        return S_OK;
    }

    struct Text {
        std::string text;
        D3DCOLOR colour;
        float x, y;
    };
    // Which text of a frame is drawn: ALL, NONE or its index in the frame.
    int only = ALL;
    // A colour every text is drawn in instead of its own (0: its own).
    D3DCOLOR paint = 0;
    std::vector<Text> drawn;
};
