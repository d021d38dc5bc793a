// Every value a device's Get calls answer: render, texture-stage and light states, transforms.
#pragma once

#include "platform/d3d.h"

struct DeviceState {
    static constexpr int kRenderStates = D3DRENDERSTATE_NORMALIZENORMALS + 1;
    static constexpr int kStageStates = D3DTSS_MAXANISOTROPY + 1;
    static constexpr int kLightStates = D3DLIGHTSTATE_COLORVERTEX + 1;

    DWORD render[kRenderStates];
    DWORD stage[D3DTEXTURESTAGES][kStageStates];
    DWORD light[kLightStates];
    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;

    // The device's start-up values.
    DeviceState();

    static bool ValidRenderState(DWORD state) { return state >= 1 && state < kRenderStates; }
    static bool ValidStageState(DWORD type) { return type >= 1 && type < kStageStates; }
    static bool ValidLightState(DWORD state) { return state >= 1 && state < kLightStates; }
};
