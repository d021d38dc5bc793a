// Texturing: orientation, addressing, mip filtering, stage operations, blending and
// render-to-texture.
#include <cstring>

#include "gfx_fixture.h"

namespace {

const DDPIXELFORMAT kArgb = GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u);
const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kWhite = {255, 255, 255, 255};

// 2x2: red, green / blue, white.
const std::vector<D3DCOLOR> kQuadrants = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

}  // namespace

// Each texel covers 32 pixels, so 10 (u = 0.16) and 50 (u = 0.78) fall in different texels on both
// axes. An upload with reversed rows would swap red with blue and green with white.
TEST_F(GfxTest, TextureRowZeroIsTheTopOfTheQuad) {
    IDirectDrawSurface4* t = MakeTexture(2, 2, kQuadrants, kArgb);
    ASSERT_EQ(device_->SetTexture(0, TextureOf(t)), D3D_OK);
    ASSERT_EQ(DrawQuad(0, 0, 64, 64, 0xFFFFFFFF), D3D_OK);
    EXPECT_TRUE(Near(Pixel(10, 10), kRed));
    EXPECT_TRUE(Near(Pixel(50, 10), kGreen));
    EXPECT_TRUE(Near(Pixel(10, 50), kBlue));
    EXPECT_TRUE(Near(Pixel(50, 50), kWhite));
}

struct AddressCase {
    const char* name;
    bool throughRenderState;
    DWORD mode;
    Rgba right;  // the pixel at u = 1.25, beyond the right edge
};

TEST_F(GfxTest, WrapRepeatsAndClampStretchesTheEdge) {
    // The device keeps its state from row to row. The modes alternate, so from the second row on,
    // a setter that did nothing would leave the previous mode in force and fail.
    const AddressCase cases[] = {
        {"stage wrap", false, D3DTADDRESS_WRAP, kRed},
        {"stage clamp", false, D3DTADDRESS_CLAMP, kGreen},
        {"render state wrap", true, D3DTADDRESS_WRAP, kRed},
        {"render state clamp", true, D3DTADDRESS_CLAMP, kGreen},
    };
    IDirectDrawSurface4* t = MakeTexture(2, 2, kQuadrants, kArgb);
    ASSERT_EQ(device_->SetTexture(0, TextureOf(t)), D3D_OK);
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.throughRenderState) {
            ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESSU, c.mode), D3D_OK);
            ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESSV, c.mode), D3D_OK);
        } else {
            ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ADDRESS, c.mode), D3D_OK);
        }
        DWORD u = 0;
        ASSERT_EQ(device_->GetTextureStageState(0, D3DTSS_ADDRESSU, &u), D3D_OK);
        EXPECT_EQ(u, c.mode);
        // u runs 0..2 over the width: the right half is the texture again, or its edge.
        ASSERT_EQ(DrawQuad(0, 0, 64, 32, 0xFFFFFFFF, 0, 0, 2, 0.5f), D3D_OK);
        EXPECT_TRUE(Near(Pixel(8, 4), kRed));
        // Pixel 40 of 64 has u = 40 / 64 * 2 = 1.25. Wrapping keeps the fraction 0.25, the red
        // texel; clamping stops at 1, the green one. With v ending at 0.5, only the top texel row
        // is sampled.
        EXPECT_TRUE(Near(Pixel(40, 4), c.right));
    }
}

struct MipCase {
    const char* name;
    DWORD mipFilter;
    Rgba expected;
};

// Sixteen texels over four pixels is four texels per pixel, and log2(4) = 2. Linear mip filtering
// lands on that whole number too, so level 3 gets no visible share.
TEST_F(GfxTest, MipFilterPicksTheLevelForTheScreenSize) {
    // 16x16 drawn over 4x4 pixels: level 2 (4x4) is the one that fits.
    const MipCase cases[] = {
        {"no mip filter: the top level", D3DTFP_NONE, kRed},
        {"nearest level", D3DTFP_POINT, kBlue},
        {"between levels", D3DTFP_LINEAR, kBlue},
    };
    // One colour per level, for sizes 16, 8, 4, 2 and 1. Being one level off would show green or
    // white instead of blue.
    IDirectDrawSurface4* t = MakeMipTexture(16, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000});
    ASSERT_EQ(device_->SetTexture(0, TextureOf(t)), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR), D3D_OK);
    for (const MipCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MIPFILTER, c.mipFilter), D3D_OK);
        ASSERT_EQ(DrawQuad(8, 8, 12, 12, 0xFFFFFFFF), D3D_OK);
        EXPECT_TRUE(Near(Pixel(9, 9), c.expected, 8));
    }
}

// Rows with textured false bind a null texture, which has to read as opaque white, so modulating
// by it leaves the diffuse unchanged.
struct StageCase {
    const char* name;
    DWORD colourOp, arg1, arg2;
    bool textured;
    Rgba expected;
};

TEST_F(GfxTest, StageOperationsCombineTextureAndDiffuse) {
    // Texture (0.5, 1, 0) everywhere; diffuse (1, 0.5, 0.25).
    const D3DCOLOR texel = 0xFF80FF00;
    const D3DCOLOR diffuse = 0xFFFF8040;
    // Modulate multiplies channels as fractions: red 128 * 255 / 255 = 128, green 255 * 128 / 255
    // = 128, blue 0. Add gives red 128 + 255 = 383, cut to 255, and blue 0 + 64 = 64.
    const StageCase cases[] = {
        {"select texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, {128, 255, 0, 255}},
        {"select diffuse", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, {255, 128, 64, 255}},
        {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, {128, 128, 0, 255}},
        {"add saturates", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, {255, 255, 64, 255}},
        {"disabled stage 0 gives the diffuse", D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, true, {255, 128, 64, 255}},
        {"no texture reads white", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, false, {255, 255, 255, 255}},
        {"no texture modulates to the diffuse", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, false, {255, 128, 64, 255}},
    };
    IDirectDrawSurface4* t = MakeTexture(1, 1, {texel}, kArgb);
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(device_->SetTexture(0, c.textured ? TextureOf(t) : nullptr), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, c.colourOp), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2), D3D_OK);
        ASSERT_EQ(DrawQuad(0, 0, 16, 16, diffuse), D3D_OK);
        EXPECT_TRUE(Near(Pixel(8, 8), c.expected));
    }
}

TEST_F(GfxTest, SecondStageWorksOnTheFirstStagesResultWithItsOwnCoordinates) {
    // Vertex with two coordinate sets; stage 1 reads set 1 and takes its alpha from its texture.
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR diffuse;
        float u0, v0, u1, v1;
    };
    IDirectDrawSurface4* first = MakeTexture(2, 2, kQuadrants, kArgb);
    // Alpha 0x80 is 128 of 255, about one half. The white would show if stage 1 took its colour
    // from here.
    IDirectDrawSurface4* second = MakeTexture(1, 1, {0x80FFFFFF}, kArgb);
    ASSERT_EQ(device_->SetTexture(0, TextureOf(first)), D3D_OK);
    ASSERT_EQ(device_->SetTexture(1, TextureOf(second)), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    // D3DTA_CURRENT is the output of stage 0, so the green passes through stage 1 while the next
    // two states replace its alpha.
    ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1), D3D_OK);
    // The alpha leaving the last active stage drives the blend: 255 * 128 / 255 = 128 of green,
    // plus the black background at the remaining weight.
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    // Set 0 samples only the green texel; set 1 is irrelevant for the 1x1 texture.
    Vertex v[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0.75f, 0.25f, 0, 0},
                   {15.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0.75f, 0.25f, 1, 0},
                   {15.5f, 15.5f, 0.5f, 1, 0xFFFFFFFF, 0.75f, 0.25f, 1, 1},
                   {-0.5f, 15.5f, 0.5f, 1, 0xFFFFFFFF, 0.75f, 0.25f, 0, 1}};
    const DWORD fvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2;
    // Corners at -0.5 and 15.5 cover pixels 0 to 15, as Direct3D of this generation has its pixel
    // centres at whole coordinates.
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLEFAN, fvf, v, 4, 0), D3D_OK);
    // Green at half opacity over black.
    EXPECT_TRUE(Near(Pixel(8, 8), {0, 128, 0, -1}));

    // Stage 1 disabled again: the first stage's opaque result.
    ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLEFAN, fvf, v, 4, 0), D3D_OK);
    // Blending is still on, but alpha is now stage 0's 255: the source counts fully and the half
    // green left by the first draw drops out.
    EXPECT_TRUE(Near(Pixel(8, 8), kGreen));
}

struct BlendCase {
    const char* name;
    DWORD enable, source, dest;
    Rgba expected;
};

// Alpha 0x40 is 64 of 255, so red is 255 * 64 / 255 = 64 and blue 255 * 191 / 255 = 191. ONE with
// ZERO copies the source, so it must match the row with blending off.
TEST_F(GfxTest, BlendingModes) {
    // Destination (0, 0, 255); source (255, 0, 0) at alpha 0x40.
    const BlendCase cases[] = {
        {"off", FALSE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, {255, 0, 0, -1}},
        {"source alpha", TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, {64, 0, 191, -1}},
        {"additive", TRUE, D3DBLEND_ONE, D3DBLEND_ONE, {255, 0, 255, -1}},
        {"default factors", TRUE, D3DBLEND_ONE, D3DBLEND_ZERO, {255, 0, 0, -1}},
    };
    // This test binds no texture, and an absent one reads as opaque. Taking alpha from the diffuse
    // is what brings 0x40 to the blender.
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE), D3D_OK);
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Blending reads what is already in the target, so each row starts from blue again.
        // Otherwise the additive row would add to (64, 0, 191) and end with blue at 191 instead of
        // 255.
        Clear(0xFF0000FF);
        ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, c.enable), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_SRCBLEND, c.source), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_DESTBLEND, c.dest), D3D_OK);
        ASSERT_EQ(DrawQuad(0, 0, 16, 16, 0x40FF0000), D3D_OK);
        EXPECT_TRUE(Near(Pixel(8, 8), c.expected, 4));
    }
}

// Two passes: the target is filled and checked by itself, then sampled onto the back buffer.
// Checking both tells a flip while rendering from a flip while sampling.
TEST_F(GfxTest, RenderedTextureIsSampledTheRightWayUp) {
    // A render target texture with its own z-buffer, as the reflection pass makes it.
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = d.dwHeight = 32;
    d.ddpfPixelFormat = kArgb;
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    IDirectDrawSurface4* target = nullptr;
    ASSERT_EQ(directDraw_->CreateSurface(&d, &target, nullptr), DD_OK);
    owned_.push_back(target);
    DDSURFACEDESC2 zd;
    std::memset(&zd, 0, sizeof zd);
    zd.dwSize = sizeof zd;
    // The description comes from the fixture's own z-buffer, so format and capabilities match;
    // only the size changes, to that of the target.
    ASSERT_EQ(zbuffer_->GetSurfaceDesc(&zd), DD_OK);
    zd.dwWidth = zd.dwHeight = 32;
    IDirectDrawSurface4* targetZ = nullptr;
    ASSERT_EQ(directDraw_->CreateSurface(&zd, &targetZ, nullptr), DD_OK);
    owned_.push_back(targetZ);
    // Direct3D finds the depth buffer through the attachment, so this comes before
    // SetRenderTarget.
    ASSERT_EQ(target->AddAttachedSurface(targetZ), DD_OK);

    ASSERT_EQ(device_->SetRenderTarget(target, 0), D3D_OK);
    D3DVIEWPORT2 vp;
    std::memset(&vp, 0, sizeof vp);
    vp.dwSize = sizeof vp;
    ASSERT_EQ(viewport_->GetViewport2(&vp), D3D_OK);
    // Kept to restore the back buffer's viewport after the 32x32 pass.
    const D3DVIEWPORT2 full = vp;
    vp.dwWidth = vp.dwHeight = 32;
    ASSERT_EQ(viewport_->SetViewport2(&vp), D3D_OK);
    D3DRECT all = {0, 0, 32, 32};
    ASSERT_EQ(viewport_->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0), D3D_OK);
    // Red over the top half, drawn transformed so the projection's orientation counts too.
    struct Vertex {
        float x, y, z;
        D3DCOLOR c;
    } top[4] = {{-1, 1, 0.5f, 0xFFFF0000}, {1, 1, 0.5f, 0xFFFF0000}, {1, 0, 0.5f, 0xFFFF0000}, {-1, 0, 0.5f, 0xFFFF0000}};
    // A projection flipped vertically also reverses the winding. Without culling the fan is drawn
    // either way, and the pixels show where it went.
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_XYZ | D3DFVF_DIFFUSE, top, 4, 0), D3D_OK);
    EXPECT_TRUE(Near(PixelOf(target, 16, 4), kRed));
    EXPECT_TRUE(Near(PixelOf(target, 16, 28), kBlue));

    // The surface has to stop being the render target before it is bound as a texture.
    ASSERT_EQ(device_->SetRenderTarget(back_, 0), D3D_OK);
    vp = full;
    ASSERT_EQ(viewport_->SetViewport2(&vp), D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, TextureOf(target)), D3D_OK);
    // 32 texels stretch over 64 pixels, so rows 8 and 56 show texel rows 4 and 28, the two checked
    // in the target above.
    ASSERT_EQ(DrawQuad(0, 0, 64, 64, 0xFFFFFFFF), D3D_OK);
    EXPECT_TRUE(Near(Pixel(32, 8), kRed));
    EXPECT_TRUE(Near(Pixel(32, 56), kBlue));
}
