// A DirectDraw object, a 64x64 back buffer with a z-buffer, a HAL device and a full viewport,
// plus helpers to make textures, draw and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/d3d.h"
#include "platform/gfx_testing.h"
#include "platform/gl_pixels.h"

struct Rgba {
    int r, g, b, a;
};

// Channels within `tolerance` of each other (alpha ignored when either alpha is negative).
::testing::AssertionResult Near(Rgba actual, Rgba expected, int tolerance = 3);

D3DMATRIX Identity();
D3DMATRIX Translation(float x, float y, float z);

class GfxTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override;
    void TearDown() override;

    // Fills the back buffer and its z-buffer.
    void Clear(D3DCOLOR colour, float z = 1.0f);
    // The back buffer's pixel.
    Rgba Pixel(int x, int y);
    Rgba PixelOf(IDirectDrawSurface4* surface, int x, int y);

    // A texture of the given format filled from ARGB values, row by row (mip levels get
    // `levels` > 1; each level is filled with `levelColours[i]`).
    IDirectDrawSurface4* MakeTexture(int width, int height, const std::vector<D3DCOLOR>& argb,
                                     const DDPIXELFORMAT& format);
    IDirectDrawSurface4* MakeMipTexture(int size, const std::vector<D3DCOLOR>& levelColours);
    IDirect3DTexture2* TextureOf(IDirectDrawSurface4* surface);

    // A pre-transformed quad over the pixel rectangle [x0, x1) x [y0, y1) with texture
    // coordinates u0..u1, v0..v1, as a triangle fan.
    HRESULT DrawQuad(float x0, float y0, float x1, float y1, D3DCOLOR colour, float u0 = 0, float v0 = 0, float u1 = 1,
                     float v1 = 1, float z = 0.5f);

    IDirectDraw* directDraw1_ = nullptr;
    IDirectDraw4* directDraw_ = nullptr;
    IDirectDrawSurface4* primary_ = nullptr;
    IDirectDrawSurface4* back_ = nullptr;
    IDirectDrawSurface4* zbuffer_ = nullptr;
    IDirect3D3* d3d_ = nullptr;
    IDirect3DDevice3* device_ = nullptr;
    IDirect3DViewport3* viewport_ = nullptr;
    std::vector<IUnknown*> owned_;
};
