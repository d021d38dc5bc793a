// Surfaces: stretched and filling blits, Lock and Unlock in 16- and 32-bit formats, mip chains,
// a full-screen flipping chain on a window through a display-mode change (an image the window
// shows already is not drawn into it again), PNG output.
#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "gfx_fixture.h"
#include "platform/sdl_bridge.h"
#include "platform/win32.h"

namespace {

const Rgba kBlack = {0, 0, 0, 255};
const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};

// An empty descriptor with dwSize filled in, which DirectDraw uses to recognise the structure.
// Descriptors are started from here before a call fills them or a field is set.
DDSURFACEDESC2 Desc() {
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    return d;
}

}  // namespace

class SurfaceTest : public GfxTest {
protected:
    // Makes a 2x2 system-memory surface from four ARGB values: top left, top right, bottom left,
    // bottom right. No pixel format is requested, so it takes the display's. Returns null if
    // creation failed; otherwise the surface is also recorded in owned_, and the tests do not
    // release it themselves.
    IDirectDrawSurface4* MakePicture(const std::vector<D3DCOLOR>& argb) {
        DDSURFACEDESC2 d = Desc();
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = d.dwHeight = 2;
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        IDirectDrawSurface4* s = nullptr;
        EXPECT_EQ(directDraw_->CreateSurface(&d, &s, nullptr), DD_OK);
        if (!s) return nullptr;
        owned_.push_back(s);
        DDSURFACEDESC2 lock = Desc();
        EXPECT_EQ(s->Lock(nullptr, &lock, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
        EXPECT_EQ(lock.ddpfPixelFormat.dwRGBBitCount, 32u);  // the display's format
        // Copies row by row, as lPitch may be larger than the 8 bytes that two 32-bit pixels take.
        for (int y = 0; y < 2; ++y)
            std::memcpy(static_cast<uint8_t*>(lock.lpSurface) + y * lock.lPitch, &argb[y * 2], 8);
        EXPECT_EQ(s->Unlock(nullptr), DD_OK);
        return s;
    }
};

TEST_F(SurfaceTest, StretchedBltOfAPictureOntoTheBackBuffer) {
    // Red and green above blue and white. Stretched from 2x2 to 64x64, each source pixel covers a
    // 32x32 block, so the points read below lie well inside their blocks.
    IDirectDrawSurface4* picture = MakePicture({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    RECT dest = {0, 0, kSize, kSize};
    RECT src = {0, 0, 2, 2};
    ASSERT_EQ(back_->Blt(&dest, picture, &src, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_TRUE(Near(Pixel(4, 4), kRed));
    EXPECT_TRUE(Near(Pixel(60, 4), kGreen));
    EXPECT_TRUE(Near(Pixel(4, 60), kBlue));

    // Part of the source into part of the destination.
    Clear(0xFF000000);
    // Right and bottom edges are exclusive: the destination covers pixels 16 to 47, and the source
    // rectangle below is the single top right pixel. The four reads that follow sit just inside
    // and just outside two opposite corners.
    RECT part = {16, 16, 48, 48};
    RECT green = {1, 0, 2, 1};
    ASSERT_EQ(back_->Blt(&part, picture, &green, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_TRUE(Near(Pixel(16, 16), kGreen));
    EXPECT_TRUE(Near(Pixel(47, 47), kGreen));
    EXPECT_TRUE(Near(Pixel(15, 15), kBlack));
    EXPECT_TRUE(Near(Pixel(48, 48), kBlack));

    // The device's states are untouched by the blit: a quad still depth-tests against the cleared z.
    ASSERT_EQ(DrawQuad(0, 0, 8, 8, 0xFF0000FF, 0, 0, 1, 1, 0.5f), D3D_OK);
    EXPECT_TRUE(Near(Pixel(4, 4), kBlue));
}

TEST_F(SurfaceTest, ColourFillAndBadRectangles) {
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof fx);
    fx.dwSize = sizeof fx;
    // The fill value is a raw pixel of the 32-bit surface with its top byte zero; the pixel is
    // still expected to read back with alpha 255.
    fx.dwFillColor = 0x0000FF00;
    RECT rect = {8, 8, 24, 24};
    ASSERT_EQ(back_->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_TRUE(Near(Pixel(8, 8), kGreen));
    // Pixel 24 is the exclusive edge of the filled rectangle and must stay untouched.
    EXPECT_TRUE(Near(Pixel(24, 24), kBlack));

    IDirectDrawSurface4* picture = MakePicture({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    // Zero width, since left equals right. The next ones reach past 64, start below 0, and ask for
    // 3 columns of a picture that has 2. A rectangle partly outside its surface is refused as a
    // whole, not clipped.
    RECT empty = {5, 5, 5, 9};
    RECT outside = {60, 60, 70, 70};
    RECT negative = {-1, 0, 4, 4};
    RECT sourceTooBig = {0, 0, 3, 2};
    EXPECT_EQ(back_->Blt(&empty, picture, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(back_->Blt(&outside, picture, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(back_->Blt(&negative, picture, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(back_->Blt(nullptr, picture, &sourceTooBig, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    // Neither a source nor the fill flag, so there is nothing to copy. The next call asks for a
    // fill but gives no DDBLTFX to take the colour from.
    EXPECT_EQ(back_->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(back_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
    // Three of the refused calls named the whole back buffer as destination; had one of them
    // drawn, this pixel would no longer be black.
    EXPECT_TRUE(Near(Pixel(30, 30), kBlack));
}

// One pixel format to try. `bytes` is the size of a pixel, and `redValue` has the alpha bits set
// where the format has them: for A1R5G5B5 that is 0x8000 | 0x7C00 = 0xFC00.
struct LockCase {
    const char* name;
    DDPIXELFORMAT format;
    DWORD bytes;
    DWORD redValue;  // a pure red pixel in the format
};

TEST_F(SurfaceTest, LockExposesTheFormatsPixelsAndUnlockUploadsThem) {
    const LockCase cases[] = {
        {"R5G6B5", GlMakeRgbFormat(16, 0xF800, 0x07E0, 0x001F, 0), 2, 0xF800},
        {"X1R5G5B5", GlMakeRgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0), 2, 0x7C00},
        {"A1R5G5B5", GlMakeRgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000), 2, 0xFC00},
        {"A4R4G4B4", GlMakeRgbFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000), 2, 0xFF00},
        {"R8G8B8", GlMakeRgbFormat(24, 0xFF0000, 0xFF00, 0xFF, 0), 3, 0xFF0000},
        {"X8R8G8B8", GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0), 4, 0x00FF0000},
        {"A8R8G8B8", GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u), 4, 0xFFFF0000},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDESC2 d = Desc();
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        // An odd width makes the row size awkward: 3 pixels of R8G8B8 take 9 bytes. The pitch may
        // be larger, so the test sets just a lower bound for it.
        d.dwWidth = 3;
        d.dwHeight = 2;
        d.ddpfPixelFormat = c.format;
        d.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        IDirectDrawSurface4* s = nullptr;
        ASSERT_EQ(directDraw_->CreateSurface(&d, &s, nullptr), DD_OK);
        owned_.push_back(s);

        DDSURFACEDESC2 lock = Desc();
        ASSERT_EQ(s->Lock(nullptr, &lock, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
        EXPECT_GE(lock.lPitch, static_cast<LONG>(3 * c.bytes));
        EXPECT_EQ(lock.ddpfPixelFormat.dwRGBBitCount, c.bytes * 8);
        DDSURFACEDESC2 again = Desc();
        // A surface that is locked already refuses a second lock, and the first stays valid: its
        // pointer is written through below.
        EXPECT_EQ(s->Lock(nullptr, &again, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
        // Row 1 red, row 0 left black.
        uint8_t* row1 = static_cast<uint8_t*>(lock.lpSurface) + lock.lPitch;
        // Writes the pixel low byte first, the little-endian order of these formats. Red in
        // R8G8B8, 0xFF0000, becomes the bytes 00 00 FF.
        for (int x = 0; x < 3; ++x)
            for (DWORD i = 0; i < c.bytes; ++i) row1[x * c.bytes + i] = static_cast<uint8_t>(c.redValue >> (8 * i));
        ASSERT_EQ(s->Unlock(nullptr), DD_OK);
        // The lock was given back by the call before, so a second Unlock has nothing to end.
        EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);

        // A blue background tells a quad that was not drawn apart from the red and black texels.
        Clear(0xFF0000FF);
        ASSERT_EQ(device_->SetTexture(0, TextureOf(s)), D3D_OK);
        // Two texel rows over 20 pixels give 10 pixels each: y = 15 falls in the red row and y = 4
        // in the black one. x = 15 is in the middle of the three columns.
        ASSERT_EQ(DrawQuad(0, 0, 30, 20, 0xFFFFFFFF), D3D_OK);
        EXPECT_TRUE(Near(Pixel(15, 15), kRed, 4));
        EXPECT_TRUE(Near(Pixel(15, 4), {0, 0, 0, -1}, 4));  // alpha formats give alpha 0 here
        // Unbinds the texture so that the next format starts without one.
        ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    }
}

TEST_F(SurfaceTest, LockingARenderedImageReadsWhatWasDrawn) {
    // A 16-bit render target: the drawn red comes back as R5G6B5.
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = d.dwHeight = 8;
    d.ddpfPixelFormat = GlMakeRgbFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    // The 3DDEVICE capability next to TEXTURE lets the same surface serve as a render target.
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE;
    IDirectDrawSurface4* target = nullptr;
    ASSERT_EQ(directDraw_->CreateSurface(&d, &target, nullptr), DD_OK);
    owned_.push_back(target);
    ASSERT_EQ(device_->SetRenderTarget(target, 0), D3D_OK);
    // Just rows 0 to 3 are cleared to red, so one lock can show both a drawn row and an undrawn
    // one.
    D3DRECT top = {0, 0, 8, 4};
    ASSERT_EQ(viewport_->Clear2(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    DDSURFACEDESC2 lock = Desc();
    ASSERT_EQ(target->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
    const uint16_t* rows = static_cast<const uint16_t*>(lock.lpSurface);
    EXPECT_EQ(rows[0], 0xF800);
    // lPitch counts bytes and the pointer steps in 16-bit pixels, hence the division by 2. Row 6
    // lies below the cleared half.
    EXPECT_EQ(rows[lock.lPitch / 2 * 6], 0x0000);
    ASSERT_EQ(target->Unlock(nullptr), DD_OK);
    // Puts the back buffer in place again, as the next draw and lock are about it.
    ASSERT_EQ(device_->SetRenderTarget(back_, 0), D3D_OK);

    // The 32-bit back buffer likewise, after a draw.
    ASSERT_EQ(DrawQuad(0, 0, 4, 4, 0xFF00FF00), D3D_OK);
    lock = Desc();
    ASSERT_EQ(back_->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
    // The mask drops the top byte, which holds no colour.
    EXPECT_EQ(static_cast<const uint32_t*>(lock.lpSurface)[0] & 0xFFFFFF, 0x00FF00u);
    ASSERT_EQ(back_->Unlock(nullptr), DD_OK);
    DDSURFACEDESC2 z = Desc();
    // The z-buffer's depth values are not open to the CPU: locking it is refused.
    EXPECT_EQ(zbuffer_->Lock(nullptr, &z, DDLOCK_WAIT, nullptr), DDERR_CANTLOCKSURFACE);
}

TEST_F(SurfaceTest, MipChainLevelsHalveDownToTheRequestedCount) {
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT;
    d.dwWidth = 256;
    d.dwHeight = 64;
    // Seven levels take 256x64 down to 4x1, since 64 halved six times is 1. The full chain would
    // go on to 1x1.
    d.dwMipMapCount = 7;
    d.ddpfPixelFormat = GlMakeRgbFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    IDirectDrawSurface4* level = nullptr;
    ASSERT_EQ(directDraw_->CreateSurface(&d, &level, nullptr), DD_OK);
    const DWORD widths[] = {256, 128, 64, 32, 16, 8, 4};
    const DWORD heights[] = {64, 32, 16, 8, 4, 2, 1};
    for (int i = 0; i < 7; ++i) {
        DDSURFACEDESC2 desc = Desc();
        ASSERT_EQ(level->GetSurfaceDesc(&desc), DD_OK);
        EXPECT_EQ(desc.dwWidth, widths[i]);
        EXPECT_EQ(desc.dwHeight, heights[i]);
        // Each level reports the levels from itself downwards: the top says 7, the last one 1.
        EXPECT_EQ(desc.dwMipMapCount, static_cast<DWORD>(7 - i));
        DDSCAPS2 caps = {DDSCAPS_MIPMAP, 0, 0, 0};
        IDirectDrawSurface4* next = nullptr;
        // The seventh level has nothing below it, so the call must fail and leave `next` null.
        EXPECT_EQ(level->GetAttachedSurface(&caps, &next), i < 6 ? DD_OK : DDERR_NOTFOUND);
        // GetAttachedSurface hands out a reference of its own, so the walk can drop a level once
        // it holds the next. Each level is released once here, which is why none goes into owned_.
        level->Release();
        level = next;
    }
    EXPECT_EQ(level, nullptr);

    // Halving 256 down to 1 gives nine levels (256, 128, 64, 32, 16, 8, 4, 2, 1), so ten cannot
    // exist and no surface may be handed out.
    d.dwMipMapCount = 10;  // more levels than 256x64 has
    IDirectDrawSurface4* tooMany = nullptr;
    EXPECT_EQ(directDraw_->CreateSurface(&d, &tooMany, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(tooMany, nullptr);
}

// One format for the test below, with what to put into the bits that carry no channel. Those bits
// have no effect on the colour, so they would be lost if a level were rebuilt from its channels
// alone.
struct KeptPixelsCase {
    const char* name;
    DDPIXELFORMAT format;
    DWORD bytes;
    DWORD padding;  // written into the bits outside the channels, odd pixels only when `mixed`
    bool mixed;
};

// A texture drawn with (so its GL texture holds every level) hands out, when locked again, the
// very bytes written into each level, and takes new ones.
TEST_F(SurfaceTest, LockAfterDrawingGivesBackEveryLevelsBytes) {
    const KeptPixelsCase cases[] = {
        {"A8R8G8B8", GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u), 4, 0, false},
        {"X8R8G8B8 with set padding", GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0), 4, 0xFF000000u, false},
        {"X8R8G8B8 with mixed padding", GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0), 4, 0x5A000000u, true},
        {"A4R4G4B4", GlMakeRgbFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000), 2, 0, false},
        {"X1R5G5B5 with set padding", GlMakeRgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0), 2, 0x8000, false},
        {"R8G8B8", GlMakeRgbFormat(24, 0xFF0000, 0xFF00, 0xFF, 0), 3, 0, false},
    };
    for (const KeptPixelsCase& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDESC2 d = Desc();
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT;
        // The three levels measure 8x4, 4x2 and 2x1.
        d.dwWidth = 8;
        d.dwHeight = 4;
        d.dwMipMapCount = 3;
        d.ddpfPixelFormat = c.format;
        d.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
        IDirectDrawSurface4* top = nullptr;
        ASSERT_EQ(directDraw_->CreateSurface(&d, &top, nullptr), DD_OK);
        owned_.push_back(top);
        std::vector<IDirectDrawSurface4*> levels = {top};
        for (int i = 1; i < 3; ++i) {
            DDSCAPS2 caps = {DDSCAPS_MIPMAP, 0, 0, 0};
            IDirectDrawSurface4* next = nullptr;
            ASSERT_EQ(levels.back()->GetAttachedSurface(&caps, &next), DD_OK);
            // Each attached level comes with its own reference, so it is recorded for release next
            // to the top.
            owned_.push_back(next);
            levels.push_back(next);
        }
        // Channel bytes differ from pixel to pixel and level to level.
        auto pixelValue = [&c](int level, int index) {
            // With A8R8G8B8, pixel 0 of level 0 is 0x00A3C5E7, pixel 1 is twice that, 0x01478BCE,
            // and pixel 0 of level 1 is 0x00A3E522. The mask then cuts the value to the format's
            // channels: A4R4G4B4 keeps 0xC5E7 of the first.
            DWORD v = (0x00A3C5E7u * static_cast<DWORD>(index + 1) + 0x1F3Bu * static_cast<DWORD>(level)) &
                      (c.format.dwRBitMask | c.format.dwGBitMask | c.format.dwBBitMask | c.format.dwRGBAlphaBitMask);
            // In the mixed case, pixels with an even index get the padding and those with an odd
            // index get zeros, so no single fill value could restore the level. Otherwise every
            // pixel gets it.
            return v | (c.mixed && (index & 1) ? 0u : c.padding);
        };
        // Reads a level into `bytes` without the gap between row end and pitch, so two reads
        // compare equal whatever the gap holds. The result goes through a pointer because
        // ASSERT_EQ needs a function returning void; a failure ends this lambda, not the test.
        auto levelBytes = [&](IDirectDrawSurface4* s, DWORD flags, std::vector<uint8_t>* bytes) {
            DDSURFACEDESC2 lock = Desc();
            ASSERT_EQ(s->Lock(nullptr, &lock, DDLOCK_WAIT | flags, nullptr), DD_OK);
            bytes->clear();
            for (DWORD y = 0; y < lock.dwHeight; ++y) {
                const uint8_t* row = static_cast<const uint8_t*>(lock.lpSurface) + y * lock.lPitch;
                bytes->insert(bytes->end(), row, row + lock.dwWidth * c.bytes);
            }
            ASSERT_EQ(s->Unlock(nullptr), DD_OK);
        };
        std::vector<std::vector<uint8_t>> written;
        for (int level = 0; level < 3; ++level) {
            DDSURFACEDESC2 lock = Desc();
            ASSERT_EQ(levels[level]->Lock(nullptr, &lock, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
            for (DWORD y = 0; y < lock.dwHeight; ++y)
                for (DWORD x = 0; x < lock.dwWidth; ++x) {
                    // The pitch is taken from each lock, as every level has its own row size.
                    uint8_t* p = static_cast<uint8_t*>(lock.lpSurface) + y * lock.lPitch + x * c.bytes;
                    const DWORD v = pixelValue(level, static_cast<int>(y * lock.dwWidth + x));
                    for (DWORD i = 0; i < c.bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
                }
            ASSERT_EQ(levels[level]->Unlock(nullptr), DD_OK);
            written.emplace_back();
            // The reference is what a lock gives back before any drawing has used the texture.
            levelBytes(levels[level], DDLOCK_READONLY, &written.back());
        }

        ASSERT_EQ(device_->SetTexture(0, TextureOf(top)), D3D_OK);
        ASSERT_EQ(DrawQuad(0, 0, 8, 4, 0xFFFFFFFF), D3D_OK);
        // Bottom level first: a level is read back without its top being locked.
        for (int level = 2; level >= 0; --level) {
            std::vector<uint8_t> again;
            levelBytes(levels[level], DDLOCK_READONLY, &again);
            EXPECT_EQ(again, written[level]) << "level " << level;
        }
        // Draws once more after the read-back, so the write below again meets a texture that has
        // been in use.
        ASSERT_EQ(DrawQuad(0, 0, 8, 4, 0xFFFFFFFF), D3D_OK);

        // A write after the read-back reaches the drawing, and the other levels keep their bytes.
        DDSURFACEDESC2 lock = Desc();
        // Neither read-only nor write-only: this lock may do both.
        ASSERT_EQ(top->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
        for (DWORD y = 0; y < lock.dwHeight; ++y)
            for (DWORD x = 0; x < lock.dwWidth; ++x) {
                uint8_t* p = static_cast<uint8_t*>(lock.lpSurface) + y * lock.lPitch + x * c.bytes;
                // Red with full alpha where the format has alpha; padding bits become zero.
                const DWORD red = c.format.dwRBitMask | c.format.dwRGBAlphaBitMask;
                for (DWORD i = 0; i < c.bytes; ++i) p[i] = static_cast<uint8_t>(red >> (8 * i));
            }
        ASSERT_EQ(top->Unlock(nullptr), DD_OK);
        // Just the top was rewritten, so levels 1 and 2 must still match their first contents.
        for (int level = 1; level < 3; ++level) {
            std::vector<uint8_t> kept;
            levelBytes(levels[level], DDLOCK_READONLY, &kept);
            EXPECT_EQ(kept, written[level]) << "level " << level;
        }
        // Clears to blue, so that the red read below must come from the new draw, not from an
        // earlier one.
        Clear(0xFF0000FF);
        ASSERT_EQ(DrawQuad(0, 0, 8, 4, 0xFFFFFFFF), D3D_OK);
        EXPECT_TRUE(Near(Pixel(4, 2), kRed, 4));
        ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    }
}

// A picture blitted to the screen, then into another picture: the copy reads the first one's pixels.
TEST_F(SurfaceTest, PictureBlittedToTheScreenStillBlitsIntoAPicture) {
    IDirectDrawSurface4* picture = MakePicture({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    RECT dest = {0, 0, kSize, kSize};
    ASSERT_EQ(back_->Blt(&dest, picture, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // The copy starts as zeros, so the four colours found in it below can only have come from the
    // blit.
    IDirectDrawSurface4* copy = MakePicture({0, 0, 0, 0});
    ASSERT_EQ(copy->Blt(nullptr, picture, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    DDSURFACEDESC2 lock = Desc();
    ASSERT_EQ(copy->Lock(nullptr, &lock, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
    const uint8_t* rows = static_cast<const uint8_t*>(lock.lpSurface);
    const uint32_t* top = reinterpret_cast<const uint32_t*>(rows);
    const uint32_t* bottom = reinterpret_cast<const uint32_t*>(rows + lock.lPitch);
    // The top byte is masked off, as the test is about colour and not the unused bits.
    EXPECT_EQ(top[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(top[1] & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(bottom[0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(bottom[1] & 0xFFFFFF, 0xFFFFFFu);
    ASSERT_EQ(copy->Unlock(nullptr), DD_OK);
    // The picture must still reach the screen after serving as a source for the copy. Its fourth
    // pixel, white, covers the bottom right quarter where (60, 60) lies.
    ASSERT_EQ(back_->Blt(&dest, picture, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_TRUE(Near(Pixel(60, 60), {255, 255, 255, 255}));
}

TEST_F(SurfaceTest, WholeImagesBlittedOntoThePrimaryArriveAsTheyAre) {
    Clear(0xFF336699);
    // The top level is 128x128 and red, so level 1 is 64x64 and green. Reading red from the
    // primary would mean that the top was shown in place of the level asked for.
    IDirectDrawSurface4* mips = MakeMipTexture(2 * kSize, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    DDSCAPS2 caps = {DDSCAPS_MIPMAP, 0, 0, 0};
    IDirectDrawSurface4* level1 = nullptr;
    ASSERT_EQ(mips->GetAttachedSurface(&caps, &level1), DD_OK);
    owned_.push_back(level1);
    struct Case {
        const char* what;
        IDirectDrawSurface4* source;
        Rgba expected;
    };
    const Case cases[] = {
        {"the back buffer", back_, {0x33, 0x66, 0x99, 255}},
        {"a lower mip level of the primary's size", level1, {0, 255, 0, 255}},
        {"the back buffer again", back_, {0x33, 0x66, 0x99, 255}},
    };
    // The sources alternate on one primary: the last case must bring the back buffer's colour back
    // over the green of the mip level.
    for (const Case& c : cases) {
        ASSERT_EQ(primary_->Blt(nullptr, c.source, nullptr, DDBLT_WAIT, nullptr), DD_OK) << c.what;
        EXPECT_TRUE(Near(PixelOf(primary_, 10, 50), c.expected)) << c.what;
    }
}

TEST_F(SurfaceTest, BackBufferWritesAsPng) {
    // Red on the left half, black on the right, so a mirrored picture would show up in the corner
    // checks below.
    ASSERT_EQ(DrawQuad(0, 0, 32, 64, 0xFFFF0000), D3D_OK);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(PlatformReadBackBuffer(&w, &h, &rgba));
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's picture.
    const std::string path = std::string(BRINEWAR_BINARY_DIR) + "/gfx_back_buffer_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(PlatformWritePng(path, w, h, rgba));

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format has to be set before PNG_IMAGE_SIZE, which computes the buffer size from it. A
    // row stride of 0 below means tightly packed rows.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.height, 64u);
    EXPECT_EQ(read, rgba);
    EXPECT_EQ(read[0], 255);               // top left red
    // Index (63 * 64 + 63) * 4 = 16380 is the red byte of the last pixel, four bytes before the
    // end.
    EXPECT_EQ(read[(63 * 64 + 63) * 4], 0);  // bottom right black
    std::remove(path.c_str());
    // 2x2 RGBA needs 16 bytes while the buffer holds 64 * 64 * 4 = 16384, so the call must report
    // failure.
    EXPECT_FALSE(PlatformWritePng(path, 2, 2, rgba));  // size does not match the pixels
}

// Full screen on a window: exclusive level, display modes, a flipping primary.
class FullScreenTest : public ::testing::Test {
protected:
    // Runs before each test, so the same class name is registered again. The result of
    // RegisterClassA is not looked at; a class that is missing shows as a null window below.
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "GFXTEST";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(WS_EX_TOPMOST, "GFXTEST", "gfx", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd1_, nullptr), DD_OK);
        // The second interface carries its own reference, so TearDown releases both pointers.
        ASSERT_EQ(dd1_->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&dd_)), S_OK);
    }
    // Also runs when SetUp stopped at a failed check, which is why the interfaces are tested for
    // null.
    void TearDown() override {
        if (dd_) dd_->Release();
        if (dd1_) dd1_->Release();
        DestroyWindow(window_);
    }

    // Primary, back buffer and device at the current mode; the back buffer cleared to `colour`,
    // flipped, and the primary's image read back.
    void FlipFrame(D3DCOLOR colour, DWORD width, DWORD height) {
        // No width, height or format is given: the primary takes them from the current display
        // mode, and the size check on the back buffer below proves it.
        DDSURFACEDESC2 d = Desc();
        d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        d.dwBackBufferCount = 1;
        d.ddsCaps.dwCaps =
            DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
        IDirectDrawSurface4* primary = nullptr;
        ASSERT_EQ(dd_->CreateSurface(&d, &primary, nullptr), DD_OK);
        DDSCAPS2 caps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
        IDirectDrawSurface4* back = nullptr;
        ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
        DDSURFACEDESC2 desc = Desc();
        ASSERT_EQ(back->GetSurfaceDesc(&desc), DD_OK);
        EXPECT_EQ(desc.dwWidth, width);
        EXPECT_EQ(desc.dwHeight, height);

        IDirect3D3* d3d = nullptr;
        ASSERT_EQ(dd_->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&d3d)), S_OK);
        IDirect3DDevice3* device = nullptr;
        ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, back, &device, nullptr), D3D_OK);
        IDirect3DViewport3* viewport = nullptr;
        ASSERT_EQ(d3d->CreateViewport(&viewport, nullptr), D3D_OK);
        ASSERT_EQ(device->AddViewport(viewport), D3D_OK);
        D3DVIEWPORT2 vp;
        std::memset(&vp, 0, sizeof vp);
        vp.dwSize = sizeof vp;
        vp.dwWidth = width;
        vp.dwHeight = height;
        // A clip volume from -1 to 1 in x and from 1 down to -1 in y, stretched over the whole
        // surface.
        vp.dvClipX = -1;
        vp.dvClipY = 1;
        vp.dvClipWidth = 2;
        vp.dvClipHeight = 2;
        vp.dvMaxZ = 1;
        ASSERT_EQ(viewport->SetViewport2(&vp), D3D_OK);
        D3DRECT all = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        ASSERT_EQ(viewport->Clear2(1, &all, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK);
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        // Flipping goes through the primary; the back buffer of the chain refuses it.
        EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);

        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        // After the flip the primary must hold what was cleared into the back buffer. The read
        // gives RGBA bytes, and the first pixel stands for the evenly coloured image.
        ASSERT_TRUE(PlatformReadSurfacePixels(primary, &w, &h, &rgba));
        EXPECT_EQ(w, static_cast<int>(width));
        EXPECT_EQ(h, static_cast<int>(height));
        EXPECT_TRUE(Near({rgba[0], rgba[1], rgba[2], rgba[3]},
                         {int(RGBA_GETRED(colour)), int(RGBA_GETGREEN(colour)), int(RGBA_GETBLUE(colour)), 255}));
        // Every object of the frame is let go before returning, so the caller can change the
        // display mode and the next call builds its chain anew.
        viewport->Release();
        device->Release();
        d3d->Release();
        back->Release();
        primary->Release();
    }

    HWND window_ = nullptr;
    IDirectDraw* dd1_ = nullptr;
    IDirectDraw4* dd_ = nullptr;
};

TEST_F(FullScreenTest, FlipsAndChangesDisplayMode) {
    DDSURFACEDESC2 mode = Desc();
    ASSERT_EQ(dd_->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 1024u);  // the desktop before any mode is set
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 32u);

    // DirectDraw wants the exclusive level before a full-screen mode change, so this comes first.
    ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(dd_->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
    FlipFrame(0xFFFF0000, 640, 480);

    ASSERT_EQ(dd_->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    mode = Desc();
    ASSERT_EQ(dd_->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 800u);
    EXPECT_EQ(mode.dwHeight, 600u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 16u);
    // A 16-bit mode means R5G6B5, with red in the top five bits.
    EXPECT_EQ(mode.ddpfPixelFormat.dwRBitMask, 0xF800u);
    int w = 0, h = 0;
    // The window side must report the same mode as DirectDraw does.
    ASSERT_TRUE(PlatformGetDisplayMode(window_, &w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    FlipFrame(0xFF00FF00, 800, 600);

    // An unsupported size and an 8-bit depth are both refused, and the mode read afterwards is
    // still the 800 wide one.
    EXPECT_EQ(dd_->SetDisplayMode(1280, 1024, 32, 0, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(dd_->SetDisplayMode(640, 480, 8, 0, 0), DDERR_INVALIDMODE);
    ASSERT_EQ(dd_->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 800u);
    // Exclusive full screen needs a window to cover, so a null one is refused.
    EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_NORMAL), DD_OK);
}

TEST_F(FullScreenTest, AnImageTheWindowShowsIsNotDrawnIntoItAgain) {
    ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(dd_->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
    // A hand-made SDL event saying that the window was uncovered. It carries the window's id so
    // that it can be matched to this window.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(PlatformGetSdlWindow(window_));
    struct Frame {
        const char* what;
        D3DCOLOR colour;
        DWORD width, height;
        bool uncover;  // the window reports it was uncovered before the flip
        uint64_t drawn;
    };
    // `drawn` is how many images the flip may add to the window. FlipFrame builds new surfaces on
    // every call, so the expected 0 for a repeated image cannot rest on the primary being the same
    // object. Being uncovered or changing size makes the same colour count as 1 again.
    const Frame frames[] = {
        {"a first image", 0xFFFF0000, 640, 480, false, 1},
        {"the same image again", 0xFFFF0000, 640, 480, false, 0},
        {"another image", 0xFF00FF00, 640, 480, false, 1},
        {"the same image, the window uncovered", 0xFF00FF00, 640, 480, true, 1},
        {"the same colour at another size", 0xFF00FF00, 800, 600, false, 1},
        {"that image again", 0xFF00FF00, 800, 600, false, 0},
    };
    for (const Frame& f : frames) {
        // The mode is set for the 800x600 rows alone and nothing goes back to 640x480, so rows of
        // that size must come first. The last row sets the mode it already has, and that must not
        // cause a new draw.
        if (f.width != 640) {
            ASSERT_EQ(dd_->SetDisplayMode(f.width, f.height, 32, 0, 0), DD_OK);
        }
        if (f.uncover) {
            ASSERT_EQ(SDL_PushEvent(&exposed), 1);
            // Handles the queued event now, so that the uncovering is known before the flip.
            PlatformPumpEvents();
        }
        // The counter keeps running across frames, so the difference around one call is compared.
        const uint64_t before = PlatformWindowImagesShown();
        FlipFrame(f.colour, f.width, f.height);
        EXPECT_EQ(PlatformWindowImagesShown() - before, f.drawn) << f.what;
    }
}
