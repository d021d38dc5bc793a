// A headless display with a texture manager installed in a fake GUI host, frames drawn into it
// and read back as RGBA pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../framework_media/ImageFixtures.h"
#include "../framework_media/TestDevice.h"
#include "FakeHost.h"
#include "framework/CTexManager6.h"
#include "platform/gfx_testing.h"

// Draws a frame into a headless display and reads it back, so that tests can check single pixels.
// SetUp creates the display, initialises the texture manager with its device and hands the manager
// to the host; fixtures that override it must call it before Load. Frame then clears, runs the
// given drawing code inside a scene and fills the pixels that At and Is read.
class GuiFrame : public testing::Test {
public:
    static constexpr int kSize = 128;

protected:
    void SetUp() override {
        display = std::make_unique<testing_device::Display>(kSize, kSize);
        ASSERT_TRUE(display->Ok()) << display->Error();
        ASSERT_EQ(textures.Init(display->DirectDraw(), display->Device()), S_OK);
        host.textures = &textures;
    }

    void Load(const char* name, int w, int h, const fixtures::PixelFunction& pixel) {
        auto dds = fixtures::MakeDds(w, h, 1, true, pixel);
        ASSERT_NE(textures.LoadTexture(name, dds.data(), DWORD(dds.size()), 200, 0, 0), nullptr) << name;
    }

    template <typename DrawFn>
    void Frame(DrawFn draw) {
        IDirect3DDevice3* device = display->Device();
        D3DRECT all = {0, 0, kSize, kSize};
        // Opaque black, so a pixel nothing was drawn on reads 0, 0, 0.
        display->Viewport()->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), S_OK);
        // With the depth test off, later draws cover earlier ones whatever their z.
        device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
        draw(device);
        ASSERT_EQ(device->EndScene(), S_OK);
        int w = 0, h = 0;
        ASSERT_TRUE(PlatformReadSurfacePixels(display->BackBuffer(), &w, &h, &pixels));
        // At steps through rows of kSize pixels, so another width would make it read the wrong
        // ones.
        ASSERT_EQ(w, kSize);
    }

    // Needs a completed Frame and coordinates from 0 to kSize - 1. Four bytes per pixel, row by
    // row from the top.
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * kSize + size_t(x)) * 4]; }
    // The pixel's colour within a tolerance, as a printable check.
    testing::AssertionResult Is(int x, int y, int r, int g, int b, int tolerance = 24) const {
        const uint8_t* p = At(x, y);
        if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int(p[0]) << " " << int(p[1]) << " "
                                           << int(p[2]) << ", want " << r << " " << g << " " << b;
    }

    // Members are destroyed in reverse order: the textures go before the display whose device they
    // were initialised with, and the host goes last.
    FakeHost host;
    std::unique_ptr<testing_device::Display> display;
    CTexManager6 textures;
    std::vector<uint8_t> pixels;
};
