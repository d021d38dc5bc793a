// Conversion between a surface's own pixel format (bit count and channel masks) and RGBA8.
#pragma once

#include <cstdint>

#include "platform/ddraw.h"

// True for the formats surfaces can hold: 16, 24 or 32 bits with at least one colour mask.
bool GlPixelFormatSupported(const DDPIXELFORMAT& format);

DWORD GlBytesPerPixel(const DDPIXELFORMAT& format);

// Rows of `width` pixels; a format without an alpha mask reads as opaque.
void GlPixelsToRgba(const DDPIXELFORMAT& format, const uint8_t* src, LONG pitch, int width, int height,
                    uint8_t* rgba);
void GlPixelsFromRgba(const DDPIXELFORMAT& format, const uint8_t* rgba, int width, int height, uint8_t* dst,
                      LONG pitch);

// The formats the layer names: 16-bit R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4; 24-bit R8G8B8;
// 32-bit X8R8G8B8, A8R8G8B8.
DDPIXELFORMAT GlMakeRgbFormat(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a);
DDPIXELFORMAT GlMakeDepthFormat(DWORD depthBits, DWORD stencilBits);
// The display's format at a bit depth (16 R5G6B5, 24 R8G8B8, 32 X8R8G8B8, others an empty RGB format).
DDPIXELFORMAT GlDisplayFormat(DWORD bits);
