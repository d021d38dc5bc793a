// Test and tool hooks of the graphics layer: what the drivers report, injected surface loss,
// and reading the rendered image back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ddraw.h"

struct PlatformDisplayModeInfo {
    DWORD width;
    DWORD height;
    DWORD bits;
};

// What DirectDraw and Direct3D report. A profile set here is used by every DirectDraw object
// created afterwards.
struct PlatformGfxProfile {
    PlatformDisplayModeInfo desktop;                  // GetDisplayMode before any SetDisplayMode
    std::vector<PlatformDisplayModeInfo> modes;       // EnumDisplayModes, in this order
    std::vector<DDPIXELFORMAT> textureFormats;        // EnumTextureFormats, in this order
    std::vector<DDPIXELFORMAT> depthFormats;          // EnumZBufferFormats, in this order
};

// 1024x768x32 desktop; 640x480, 800x600, 1024x768 at 16, 24 and 32 bits and 320x200x8; texture
// formats R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, R8G8B8, X8R8G8B8, A8R8G8B8; depth 16, 24, 24 + 8
// stencil.
PlatformGfxProfile PlatformDefaultGfxProfile();
void PlatformSetGfxProfile(const PlatformGfxProfile& profile);

// The next n device or surface calls fail with DDERR_SURFACELOST (0 switches it off).
void PlatformInjectSurfaceLost(int n);

// The image of a surface the device draws into (back buffer, primary or render-target texture)
// as RGBA8 rows, top row first. False when the surface has no image or no GL context exists.
bool PlatformReadSurfacePixels(IDirectDrawSurface4* surface, int* width, int* height, std::vector<uint8_t>* rgba);

// The most recently created back buffer: a flipping primary's, or a plain surface made for 3D.
bool PlatformReadBackBuffer(int* width, int* height, std::vector<uint8_t>* rgba);

// Images drawn into the window and swapped so far (0 without a GL context). A present of the
// image the window shows already draws nothing.
uint64_t PlatformWindowImagesShown();

// Writes RGBA8 rows (top row first) as a PNG file.
bool PlatformWritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
