// State the graphics layer shares across its objects: what the drivers report, the injected
// surface loss, the most recent back buffer.
#pragma once

#include "platform/gfx_testing.h"

class DirectDrawSurface;

class GfxLayerState {
public:
    static const PlatformGfxProfile& Profile();
    static void SetProfile(const PlatformGfxProfile& profile);

    static void InjectSurfaceLost(int count);
    // True (and counts one down) while injected losses remain.
    static bool TakeSurfaceLost();

    static DirectDrawSurface* LastBackBuffer();
    static void SetLastBackBuffer(DirectDrawSurface* surface);
    // A surface that goes away stops being the last back buffer.
    static void Forget(DirectDrawSurface* surface);
};

// Lets every device and surface call start with: if (GFX_LOST()) return DDERR_SURFACELOST;
#define GFX_LOST() GfxLayerState::TakeSurfaceLost()
