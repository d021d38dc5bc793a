/*
 * Gives every test a fresh DirectDraw and Direct3D setup, ways to fill surfaces from ARGB lists,
 * and readback of pixels as 8-bit channels. SetUp creates the objects in dependency order, and
 * TearDown releases the extra surfaces and textures in owned_ first, then the fixed objects. The
 * texture helpers run their colours through Fill and Pack, so one ARGB list serves formats with
 * different masks. Clear, DrawQuad and Pixel share the one device, viewport and back buffer, so a
 * test's draws add up until it clears again.
 */
#include "gfx_fixture.h"

#include <cstdlib>
#include <cstring>

namespace {

// DirectDraw checks dwSize before it uses a descriptor, and dwFlags says which fields count, so
// callers start from zeroes and set a flag for each field they fill.
DDSURFACEDESC2 Desc() {
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    return d;
}

uint8_t Channel(D3DCOLOR c, int shift) { return static_cast<uint8_t>((c >> shift) & 0xFF); }

// The value of an ARGB colour in a format given by masks.
DWORD Pack(const DDPIXELFORMAT& f, D3DCOLOR argb) {
    // Scales 0..255 to the mask's own range, rounding to nearest. Mask 0xF800 gives shift 11 and
    // max 31, so 255 becomes 31, stored as 0xF800, and 128 becomes 16, stored as 0x8000.
    auto put = [](DWORD mask, uint8_t value) -> DWORD {
        // A zero mask has no set bit to stop the shift search below.
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1u)) ++shift;
        DWORD max = mask >> shift;
        return ((value * max + 127) / 255) << shift;
    };
    // Formats without the alpha flag get an empty mask here, so their unused bits stay zero.
    DWORD alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
    return put(f.dwRBitMask, Channel(argb, 16)) | put(f.dwGBitMask, Channel(argb, 8)) |
           put(f.dwBBitMask, Channel(argb, 0)) | put(alpha, Channel(argb, 24));
}

// Writes the list row by row and starts it again when it runs out, so a single colour fills the
// whole surface. The list must not be empty, because its size is the divisor of the index.
void Fill(IDirectDrawSurface4* surface, const std::vector<D3DCOLOR>& argb) {
    DDSURFACEDESC2 d = Desc();
    ASSERT_EQ(surface->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), DD_OK);
    const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
    for (DWORD y = 0; y < d.dwHeight; ++y)
        for (DWORD x = 0; x < d.dwWidth; ++x) {
            DWORD v = Pack(d.ddpfPixelFormat, argb[(y * d.dwWidth + x) % argb.size()]);
            // Rows are stepped by lPitch, which may be larger than width times bytes.
            uint8_t* p = static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes;
            // The low byte goes first, so 0xF800 is stored as 00 F8, and the same loop handles
            // 3-byte pixels.
            for (DWORD i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
        }
    ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
}

}  // namespace

::testing::AssertionResult Near(Rgba a, Rgba e, int tolerance) {
    bool alpha = a.a < 0 || e.a < 0 || std::abs(a.a - e.a) <= tolerance;
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance && std::abs(a.b - e.b) <= tolerance &&
        alpha)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << a.r << ", " << a.g << ", " << a.b << ", " << a.a
                                         << "), expected (" << e.r << ", " << e.g << ", " << e.b << ", " << e.a
                                         << ")";
}

D3DMATRIX Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = Identity();
    // Direct3D multiplies row vectors by the matrix, so the offset sits in the fourth row.
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

void GfxTest::SetUp() {
    PlatformGfxProfile profile = PlatformDefaultGfxProfile();
    // Adds the small mode to the profile's list so that SetDisplayMode below can choose it.
    profile.modes.push_back({kSize, kSize, 32});
    PlatformSetGfxProfile(profile);
    ASSERT_EQ(DirectDrawCreate(nullptr, &directDraw1_, nullptr), DD_OK);
    ASSERT_EQ(directDraw1_->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&directDraw_)), S_OK);
    ASSERT_EQ(directDraw_->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    ASSERT_EQ(directDraw_->SetDisplayMode(kSize, kSize, 32, 0, 0), DD_OK);

    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    ASSERT_EQ(directDraw_->CreateSurface(&d, &primary_, nullptr), DD_OK);

    d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = d.dwHeight = kSize;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    // With no pixel format given, the back buffer takes the 32-bit format of the display mode set
    // above.
    ASSERT_EQ(directDraw_->CreateSurface(&d, &back_, nullptr), DD_OK);

    d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = d.dwHeight = kSize;
    d.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    d.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER | DDPF_STENCILBUFFER;
    d.ddpfPixelFormat.dwZBufferBitDepth = 24;
    d.ddpfPixelFormat.dwStencilBitDepth = 8;
    ASSERT_EQ(directDraw_->CreateSurface(&d, &zbuffer_, nullptr), DD_OK);
    // The z-buffer must be attached before CreateDevice, which takes its depth buffer from the
    // render target.
    ASSERT_EQ(back_->AddAttachedSurface(zbuffer_), DD_OK);

    ASSERT_EQ(directDraw_->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&d3d_)), S_OK);
    ASSERT_EQ(d3d_->CreateDevice(IID_IDirect3DHALDevice, back_, &device_, nullptr), D3D_OK);
    ASSERT_EQ(d3d_->CreateViewport(&viewport_, nullptr), D3D_OK);
    ASSERT_EQ(device_->AddViewport(viewport_), D3D_OK);
    D3DVIEWPORT2 vp;
    std::memset(&vp, 0, sizeof vp);
    vp.dwSize = sizeof vp;
    vp.dwWidth = vp.dwHeight = kSize;
    // The clip volume runs from -1 to 1 in x and, starting at the top, from 1 down to -1 in y.
    vp.dvClipX = -1.0f;
    vp.dvClipY = 1.0f;
    vp.dvClipWidth = 2.0f;
    vp.dvClipHeight = 2.0f;
    vp.dvMaxZ = 1.0f;
    ASSERT_EQ(viewport_->SetViewport2(&vp), D3D_OK);
    ASSERT_EQ(device_->SetCurrentViewport(viewport_), D3D_OK);
    // Tests that never clear rely on this opaque black and depth 1.0.
    Clear(0xFF000000);
}

void GfxTest::TearDown() {
    PlatformInjectSurfaceLost(0);
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) (*it)->Release();
    // The test framework calls TearDown even after SetUp stops at a failed assertion, so later
    // pointers may still be null.
    for (IUnknown* p : std::initializer_list<IUnknown*>{viewport_, device_, d3d_, zbuffer_, back_, primary_,
                                                        directDraw_, directDraw1_})
        if (p) p->Release();
    PlatformSetGfxProfile(PlatformDefaultGfxProfile());
}

void GfxTest::Clear(D3DCOLOR colour, float z) {
    D3DRECT all = {0, 0, kSize, kSize};
    // Stencil is left alone, since only the target and z-buffer flags are passed.
    ASSERT_EQ(viewport_->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, z, 0), D3D_OK);
}

Rgba GfxTest::PixelOf(IDirectDrawSurface4* surface, int x, int y) {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgba;
    // The read must come first in this condition, because it fills the w and h that the bounds are
    // tested against.
    if (!PlatformReadSurfacePixels(surface, &w, &h, &rgba) || x < 0 || y < 0 || x >= w || y >= h) {
        ADD_FAILURE() << "no pixel " << x << ", " << y;
        return {-1, -1, -1, -1};
    }
    // Rows are packed with four bytes per pixel: in a 64-wide image, (16, 16) starts at byte 4160.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Rgba GfxTest::Pixel(int x, int y) { return PixelOf(back_, x, y); }

IDirectDrawSurface4* GfxTest::MakeTexture(int width, int height, const std::vector<D3DCOLOR>& argb,
                                          const DDPIXELFORMAT& format) {
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = static_cast<DWORD>(width);
    d.dwHeight = static_cast<DWORD>(height);
    d.ddpfPixelFormat = format;
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    d.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    IDirectDrawSurface4* surface = nullptr;
    EXPECT_EQ(directDraw_->CreateSurface(&d, &surface, nullptr), DD_OK);
    if (!surface) return nullptr;
    // The fixture holds the only reference handed out here, so callers must not release the
    // result.
    owned_.push_back(surface);
    Fill(surface, argb);
    return surface;
}

IDirectDrawSurface4* GfxTest::MakeMipTexture(int size, const std::vector<D3DCOLOR>& levelColours) {
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT;
    d.dwWidth = d.dwHeight = static_cast<DWORD>(size);
    d.dwMipMapCount = static_cast<DWORD>(levelColours.size());
    d.ddpfPixelFormat = GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    IDirectDrawSurface4* top = nullptr;
    EXPECT_EQ(directDraw_->CreateSurface(&d, &top, nullptr), DD_OK);
    if (!top) return nullptr;
    owned_.push_back(top);
    IDirectDrawSurface4* level = top;
    // The loop releases each level it leaves, so the top needs a second reference besides the one
    // in owned_.
    level->AddRef();
    for (D3DCOLOR colour : levelColours) {
        Fill(level, {colour});
        DDSCAPS2 caps = {DDSCAPS_MIPMAP, 0, 0, 0};
        IDirectDrawSurface4* next = nullptr;
        level->GetAttachedSurface(&caps, &next);
        level->Release();
        level = next;
        if (!level) break;
    }
    // A level is still held here only if the chain has more levels than there are colours.
    if (level) level->Release();
    return top;
}

IDirect3DTexture2* GfxTest::TextureOf(IDirectDrawSurface4* surface) {
    IDirect3DTexture2* texture = nullptr;
    EXPECT_EQ(surface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&texture)), S_OK);
    // Each call adds another reference to the list, even for the same surface.
    if (texture) owned_.push_back(texture);
    return texture;
}

HRESULT GfxTest::DrawQuad(float x0, float y0, float x1, float y1, D3DCOLOR colour, float u0, float v0, float u1,
                          float v1, float z) {
    // Pixel edges sit half a pixel before the pixel's integer coordinate.
    D3DTLVERTEX v[4] = {
        {x0 - 0.5f, y0 - 0.5f, z, 1, colour, 0, u0, v0},
        {x1 - 0.5f, y0 - 0.5f, z, 1, colour, 0, u1, v0},
        {x1 - 0.5f, y1 - 0.5f, z, 1, colour, 0, u1, v1},
        {x0 - 0.5f, y1 - 0.5f, z, 1, colour, 0, u0, v1},
    };
    // The corners run clockwise, so default culling keeps both triangles. With x0 = 8 and x1 = 16
    // the edges lie at 7.5 and 15.5, which covers pixels 8 to 15.
    return device_->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, v, 4, D3DDP_WAIT);
}
