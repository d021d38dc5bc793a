// The surface pixel formats the framework can fill, their channel layouts, single-pixel
// conversion and the copy of the image library's current image into a surface.
#pragma once

#include <string>

#include "platform/ddraw.h"

enum PixelFormatId {
    PIXFMT_UNKNOWN = 0,
    PIXFMT_A4R4G4B4 = 1,
    PIXFMT_R5G6B5 = 2,
    PIXFMT_B5G6R5 = 3,
    PIXFMT_R5G5B5 = 4,
    PIXFMT_A1R5G5B5 = 5,
    PIXFMT_R8G8B8 = 6,
    PIXFMT_B8G8R8 = 7,
    PIXFMT_X8R8G8B8 = 8,
    PIXFMT_X8B8G8R8 = 9,
    PIXFMT_A8R8G8B8 = 10,
    PIXFMT_A8B8G8R8 = 11,
};

PixelFormatId ClassifyPixelFormat(const DDPIXELFORMAT* format);

// A channel occupies (pixel >> shift) & (levels - 1); an absent channel is (32, 1).
void GetAlphaLayout(int id, DWORD& shift, DWORD& levels);
void GetRedLayout(int id, DWORD& shift, DWORD& levels);
void GetGreenLayout(int id, DWORD& shift, DWORD& levels);
void GetBlueLayout(int id, DWORD& shift, DWORD& levels);

int BytesPerPixel(int id);
bool PixelFormatName(std::string& name, int id);

// Converts one pixel by truncating each channel; returns the bytes written to dest. A source
// without alpha converts to full opacity in a destination with alpha.
int ConvertPixel(const void* source, int sourceId, void* dest, int destId);

// Fills the whole surface from the image library's current image (row y to row y). Fails without
// writing for an unknown id or an image smaller than the surface.
HRESULT CopyImageToSurface(int id, IDirectDrawSurface4* surface);
