// What the drivers report, injected surface loss, counted references and handles, and calls
// with bad arguments.
#include <cstring>
#include <functional>
#include <string>

#include "gfx_fixture.h"

namespace {

// Returns a description with its size set and no flags, so a caller must flag each field it fills
// in. Left as it is, it serves the bad-argument test as a description without caps.
DDSURFACEDESC2 Desc() {
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    return d;
}

// Holds copies of the callback's values, so the test can compare them after the enumeration has
// returned.
struct SeenDevice {
    GUID guid;
    DWORD halFlags;
    DWORD halDepths;
    DWORD helFlags;
};

// The context is the vector the test passed to EnumDevices. A caller must pass exactly that type,
// because the cast from LPVOID checks nothing.
HRESULT CALLBACK CollectDevice(GUID* guid, LPSTR, LPSTR, LPD3DDEVICEDESC hal, LPD3DDEVICEDESC hel, LPVOID context) {
    static_cast<std::vector<SeenDevice>*>(context)->push_back(
        {*guid, hal->dwFlags, hal->dwDeviceRenderBitDepth, hel->dwFlags});
    return D3DENUMRET_OK;
}

HRESULT CALLBACK CollectFormat(LPDDPIXELFORMAT format, LPVOID context) {
    static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*format);
    return D3DENUMRET_OK;
}

// Turns each mode into text such as "640x480x16", so that one vector comparison checks size, depth
// and order together. Cancelling at the fiftieth entry bounds an enumeration that would otherwise
// not end; the expected list has eleven.
HRESULT CALLBACK CollectMode(LPDDSURFACEDESC2 mode, LPVOID context) {
    auto* seen = static_cast<std::vector<std::string>*>(context);
    seen->push_back(std::to_string(mode->dwWidth) + "x" + std::to_string(mode->dwHeight) + "x" +
                    std::to_string(mode->ddpfPixelFormat.dwRGBBitCount));
    return seen->size() < 50 ? DDENUMRET_OK : DDENUMRET_CANCEL;
}

// Counts its calls in the caller's int and cancels on the second. The count stays at 2 only if the
// enumeration obeys the cancel.
HRESULT CALLBACK StopAtSecondMode(LPDDSURFACEDESC2, LPVOID context) {
    return ++*static_cast<int*>(context) == 2 ? DDENUMRET_CANCEL : DDENUMRET_OK;
}

// Records only whether the GUID was null, which is how DirectDraw reports the primary display
// driver.
BOOL CALLBACK CollectDriver(GUID* guid, LPSTR, LPSTR, LPVOID context) {
    static_cast<std::vector<bool>*>(context)->push_back(guid == nullptr);
    return TRUE;
}

}  // namespace

// Order matters throughout this test: entries are checked by index, so a driver that reports the
// same devices or formats in another sequence fails.
TEST_F(GfxTest, DriversDevicesAndFormatsAreReportedInOrder) {
    std::vector<bool> drivers;
    ASSERT_EQ(DirectDrawEnumerateA(CollectDriver, &drivers), DD_OK);
    EXPECT_EQ(drivers, std::vector<bool>{true});

    DDCAPS caps;
    std::memset(&caps, 0, sizeof caps);
    caps.dwSize = 380;
    // Copied after dwSize is set, so both structures carry the size that GetCaps is to accept.
    DDCAPS emulation = caps;
    ASSERT_EQ(directDraw_->GetCaps(&caps, &emulation), DD_OK);
    EXPECT_TRUE(caps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED);

    std::vector<SeenDevice> devices;
    ASSERT_EQ(d3d_->EnumDevices(CollectDevice, &devices), D3D_OK);
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].guid, IID_IDirect3DNullDevice);
    EXPECT_EQ(devices[1].guid, IID_IDirect3DRGBDevice);
    // The flags tell software from hardware. The RGB device fills only the emulation description,
    // while the HAL device below must have flags in its hardware description.
    EXPECT_EQ(devices[1].halFlags, 0u);
    EXPECT_NE(devices[1].helFlags, 0u);
    EXPECT_EQ(devices[2].guid, IID_IDirect3DHALDevice);
    EXPECT_NE(devices[2].halFlags, 0u);
    // An exact match of the mask, so a further depth bit fails as much as a missing one.
    EXPECT_EQ(devices[2].halDepths, DDBD_16 | DDBD_24 | DDBD_32);

    std::vector<DDPIXELFORMAT> depth;
    ASSERT_EQ(d3d_->EnumZBufferFormats(IID_IDirect3DHALDevice, CollectFormat, &depth), D3D_OK);
    ASSERT_EQ(depth.size(), 3u);
    EXPECT_EQ(depth[0].dwZBufferBitDepth, 16u);
    EXPECT_EQ(depth[1].dwZBufferBitDepth, 24u);
    // Two formats can share a depth of 24 bits, so the plain one is told from the one with stencil
    // by this flag, and it must come first.
    EXPECT_FALSE(depth[1].dwFlags & DDPF_STENCILBUFFER);
    EXPECT_EQ(depth[2].dwStencilBitDepth, 8u);
    EXPECT_TRUE(depth[2].dwFlags & DDPF_STENCILBUFFER);

    std::vector<DDPIXELFORMAT> textures;
    ASSERT_EQ(device_->EnumTextureFormats(CollectFormat, &textures), D3D_OK);
    ASSERT_EQ(textures.size(), 7u);
    // R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, R8G8B8, X8R8G8B8, A8R8G8B8.
    const DWORD red[] = {0xF800, 0x7C00, 0x7C00, 0x0F00, 0xFF0000, 0xFF0000, 0xFF0000};
    // Runs parallel to red, one entry for each format. Entries 1 and 2 have the same red mask,
    // 0x7C00, and only the alpha mask 0x8000 tells them apart. A zero here also means that
    // DDPF_ALPHAPIXELS must be clear.
    const DWORD alpha[] = {0, 0, 0x8000, 0xF000, 0, 0, 0xFF000000u};
    for (size_t i = 0; i < textures.size(); ++i) {
        EXPECT_EQ(textures[i].dwRBitMask, red[i]) << i;
        EXPECT_EQ(textures[i].dwRGBAlphaBitMask, alpha[i]) << i;
        EXPECT_EQ((textures[i].dwFlags & DDPF_ALPHAPIXELS) != 0, alpha[i] != 0) << i;
    }

    // The fixture's profile adds 64x64x32 after the standard modes and the one to filter out.
    std::vector<std::string> modes;
    // The null description asks for no filtering, so the modes of all depths arrive. They are
    // expected grouped by depth, then by size, with the profile's own entries last.
    ASSERT_EQ(directDraw_->EnumDisplayModes(0, nullptr, &modes, CollectMode), DD_OK);
    const std::vector<std::string> expected = {"640x480x16",  "800x600x16",  "1024x768x16", "640x480x24",
                                               "800x600x24",  "1024x768x24", "640x480x32",  "800x600x32",
                                               "1024x768x32", "320x200x8",   "64x64x32"};
    EXPECT_EQ(modes, expected);
    // Without a working cancel this count would run on to 11, the length of the list above.
    int calls = 0;
    ASSERT_EQ(directDraw_->EnumDisplayModes(0, nullptr, &calls, StopAtSecondMode), DD_OK);
    EXPECT_EQ(calls, 2);
}

// The profile is replaced after the fixture has made its device. The desktop mode is read through
// a newly created DirectDraw object, but the texture formats through the existing device_, so that
// device has to look at the current profile when it enumerates.
TEST_F(GfxTest, ProfileDecidesTheDesktopAndTheTextureFormats) {
    PlatformGfxProfile profile = PlatformDefaultGfxProfile();
    profile.desktop = {800, 600, 16};
    profile.textureFormats = {GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u)};
    PlatformSetGfxProfile(profile);
    IDirectDraw* dd = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    DDSURFACEDESC2 mode = Desc();
    ASSERT_EQ(dd->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 800u);
    // 0xF800 is the red mask of the 5-6-5 layout, so a 16-bit desktop must report that layout and
    // not 5-5-5, whose red mask is 0x7C00.
    EXPECT_EQ(mode.ddpfPixelFormat.dwRBitMask, 0xF800u);
    dd->Release();
    std::vector<DDPIXELFORMAT> textures;
    ASSERT_EQ(device_->EnumTextureFormats(CollectFormat, &textures), D3D_OK);
    EXPECT_EQ(textures.size(), 1u);
}

// The injected number is a budget of failing calls. The draw, the lock and BeginScene use up one
// each, and the calls after them must work again.
TEST_F(GfxTest, InjectedSurfaceLossFailsTheNextCallsOnly) {
    D3DTLVERTEX v[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                        {20, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                        {0, 20, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
    PlatformInjectSurfaceLost(3);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, 0), DDERR_SURFACELOST);
    DDSURFACEDESC2 d = Desc();
    EXPECT_EQ(back_->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(device_->BeginScene(), DDERR_SURFACELOST);
    // Pixel (2, 2) lies inside the triangle, so black shows that the failed draw left no trace.
    EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 0, 255}));
    EXPECT_EQ(directDraw_->RestoreAllSurfaces(), DD_OK);
    EXPECT_EQ(back_->IsLost(), DD_OK);
    // Succeeds only if the BeginScene that failed above did not leave a scene open.
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, 0), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_TRUE(Near(Pixel(2, 2), {255, 255, 255, 255}));
}

// Follows reference counts through SetTexture and GetTexture by way of AddRef, which returns the
// new count. Each probing AddRef is paired with a Release, or the later comparisons would be off
// by one.
TEST_F(GfxTest, GetTextureHandsOutACountedReference) {
    IDirectDrawSurface4* surface = MakeTexture(1, 1, {0xFFFFFFFF}, GlMakeRgbFormat(16, 0xF800, 0x07E0, 0x1F, 0));
    IDirect3DTexture2* texture = TextureOf(surface);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    // AddRef reports the count including its own reference, so subtracting 1 gives the count as it
    // stood, the device's reference included.
    const ULONG before = texture->AddRef() - 1;
    texture->Release();
    IDirect3DTexture2* got = nullptr;
    ASSERT_EQ(device_->GetTexture(0, &got), D3D_OK);
    EXPECT_EQ(got, texture);
    // One reference comes from GetTexture and one from this AddRef. If before is 2, GetTexture
    // raises the count to 3 and AddRef returns 4.
    EXPECT_EQ(texture->AddRef(), before + 2);
    texture->Release();
    got->Release();
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    // The device's reference is gone and AddRef adds its own, which gives before again: 2 falls to
    // 1, and AddRef returns 2.
    EXPECT_EQ(texture->AddRef(), before);  // the device let go of its reference
    texture->Release();
    // got still holds the pointer released above. An empty stage must therefore succeed and also
    // write null, not leave the output alone.
    ASSERT_EQ(device_->GetTexture(1, &got), D3D_OK);
    EXPECT_EQ(got, nullptr);

    IDirect3DDevice3* again = nullptr;
    IDirect3D3* d3d = nullptr;
    // GetDirect3D, like QueryInterface below, hands out the same object with a reference added, so
    // each result is released once.
    ASSERT_EQ(device_->GetDirect3D(&d3d), D3D_OK);
    EXPECT_EQ(d3d, d3d_);
    d3d->Release();
    EXPECT_EQ(device_->QueryInterface(IID_IDirect3DDevice3, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again, device_);
    again->Release();

    // Plain pictures have no texture interface.
    DDSURFACEDESC2 d = Desc();
    // DDSD_PIXELFORMAT is not flagged, so the surface takes whatever format the implementation
    // gives it. Only the caps matter for the query below.
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = d.dwHeight = 4;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface4* plain = nullptr;
    ASSERT_EQ(directDraw_->CreateSurface(&d, &plain, nullptr), DD_OK);
    void* none = nullptr;
    EXPECT_EQ(plain->QueryInterface(IID_IDirect3DTexture2, &none), E_NOINTERFACE);
    plain->Release();
}

// Checks that a handle belongs to its material: asking twice gives the same value, two live
// materials differ, and the last Release makes the handle invalid.
TEST_F(GfxTest, MaterialHandlesAreSmallIntegersThatDieWithTheirMaterial) {
    IDirect3DMaterial3* a = nullptr;
    IDirect3DMaterial3* b = nullptr;
    ASSERT_EQ(d3d_->CreateMaterial(&a, nullptr), D3D_OK);
    ASSERT_EQ(d3d_->CreateMaterial(&b, nullptr), D3D_OK);
    D3DMATERIALHANDLE ha = 0, hb = 0, again = 0;
    ASSERT_EQ(a->GetHandle(device_, &ha), D3D_OK);
    ASSERT_EQ(b->GetHandle(device_, &hb), D3D_OK);
    ASSERT_EQ(a->GetHandle(device_, &again), D3D_OK);
    // Zero has to stay free, because SetLightState takes 0 below to mean no material.
    EXPECT_NE(ha, 0u);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(ha, again);
    EXPECT_LT(ha, 1000u);
    EXPECT_LT(hb, 1000u);
    D3DMATERIAL m;
    std::memset(&m, 0, sizeof m);
    m.dwSize = sizeof m;
    m.diffuse = {0.25f, 0.5f, 0.75f, 1};
    ASSERT_EQ(a->SetMaterial(&m), D3D_OK);
    D3DMATERIAL read;
    std::memset(&read, 0, sizeof read);
    read.dwSize = sizeof read;
    ASSERT_EQ(a->GetMaterial(&read), D3D_OK);
    EXPECT_EQ(read.diffuse.g, 0.5f);
    ASSERT_EQ(device_->SetLightState(D3DLIGHTSTATE_MATERIAL, hb), D3D_OK);
    // b goes while its handle is the selected light state. Setting the same handle again must now
    // be refused, so a lookup may not return the dead material.
    b->Release();
    EXPECT_EQ(device_->SetLightState(D3DLIGHTSTATE_MATERIAL, hb), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device_->SetLightState(D3DLIGHTSTATE_MATERIAL, 0), D3D_OK);
    a->Release();
}

// Covers three things in turn: start-up values, states that can be reached under two names, and
// the product of two transforms.
TEST_F(GfxTest, RenderAndStageStatesReadBackWhatWasSetIncludingAliases) {
    DWORD value = 0;
    // Start-up values the game relies on.
    const std::pair<D3DRENDERSTATETYPE, DWORD> defaults[] = {
        {D3DRENDERSTATE_ZENABLE, TRUE},           {D3DRENDERSTATE_ZWRITEENABLE, TRUE},
        {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL}, {D3DRENDERSTATE_ALPHABLENDENABLE, FALSE},
        {D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE},  {D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO},
    };
    for (const auto& d : defaults) {
        ASSERT_EQ(device_->GetRenderState(d.first, &value), D3D_OK);
        EXPECT_EQ(value, d.second) << d.first;
    }
    // Stage 1 starts disabled, so texturing uses one stage until a caller turns it on. Its
    // coordinate index defaults to the stage's own number, here 1.
    ASSERT_EQ(device_->GetTextureStageState(1, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_DISABLE));
    ASSERT_EQ(device_->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX, &value), D3D_OK);
    EXPECT_EQ(value, 1u);

    // The old render state and the address state of stage 0 are one setting under two names. It is
    // written under one name and read under the other, in both directions, so storing them
    // separately would fail.
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
    ASSERT_EQ(device_->GetTextureStageState(0, D3DTSS_ADDRESSU, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_CLAMP));
    // D3DTSS_ADDRESS stands for both axes, so the write must show in the render state for V alone.
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_WRAP), D3D_OK);
    ASSERT_EQ(device_->GetRenderState(D3DRENDERSTATE_TEXTUREADDRESSV, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_WRAP));

    D3DMATRIX m = Translation(1, 2, 3);
    ASSERT_EQ(device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &m), D3D_OK);
    D3DMATRIX t = Translation(10, 0, 0);
    // Two translations add up, so x becomes 1 + 10 = 11 and z stays 3. The offsets sit in the
    // fourth row, as Direct3D multiplies row vectors from the left. Either order of the factors
    // gives this result.
    ASSERT_EQ(device_->MultiplyTransform(D3DTRANSFORMSTATE_VIEW, &t), D3D_OK);
    D3DMATRIX got;
    ASSERT_EQ(device_->GetTransform(D3DTRANSFORMSTATE_VIEW, &got), D3D_OK);
    EXPECT_EQ(got._41, 11.0f);
    EXPECT_EQ(got._43, 3.0f);
}

TEST_F(GfxTest, ZeroCountDrawsSucceedAndDrawNothing) {
    D3DTLVERTEX v[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                        {20, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0},
                        {0, 20, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}};
    WORD indices[3] = {0, 1, 2};
    // Null vertices are allowed here because the count is 0; the same call with a count of 3 must
    // fail in BadArgumentsFailWithoutEffect.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, nullptr, 0, 0), D3D_OK);
    // Two vertices do not make up a triangle: the call succeeds with 2 / 3 = 0 primitives.
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 2, 0), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, indices, 0, 0), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, nullptr, 0, nullptr, 0, 0), D3D_OK);
    // (2, 2) would be white if one of the calls had drawn the triangle in v.
    EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 0, 255}));
}

// Holds a call to be made later, so building the table runs nothing. The lambdas capture the
// test's locals by reference and may run only while that test is active.
struct BadCall {
    const char* name;
    std::function<HRESULT()> call;
};

TEST_F(GfxTest, BadArgumentsFailWithoutEffect) {
    D3DTLVERTEX v[3] = {};
    // Three vertices have the indices 0 to 2, so the 3 is the first one out of range.
    WORD outOfRange[3] = {0, 1, 3};
    DDSURFACEDESC2 wrongSize = Desc();
    wrongSize.dwSize = 12;
    // The size is right and no flag is set, so it is the missing caps that must be refused, not
    // the size.
    DDSURFACEDESC2 noCaps = Desc();
    DDSURFACEDESC2 zeroWide = Desc();
    // The width is flagged as given yet stays 0, which must count as an error and not as a width
    // left out.
    zeroWide.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    zeroWide.dwHeight = 4;
    zeroWide.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    // Starts from zeroWide but gets a width of 4, leaving the 8-bit format as the reason to refuse
    // it.
    DDSURFACEDESC2 eightBit = zeroWide;
    eightBit.dwFlags |= DDSD_PIXELFORMAT;
    eightBit.dwWidth = 4;
    eightBit.ddpfPixelFormat = GlMakeRgbFormat(8, 0, 0, 0, 0);
    DDSURFACEDESC2 twoBackBuffers = Desc();
    twoBackBuffers.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    twoBackBuffers.dwBackBufferCount = 2;
    twoBackBuffers.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    // Shared by the failing CreateSurface calls. It must still be null after the loop, so none of
    // them may store a surface before it fails.
    IDirectDrawSurface4* out = nullptr;
    DDCAPS smallCaps;
    std::memset(&smallCaps, 0, sizeof smallCaps);
    smallCaps.dwSize = 100;
    // Only the size field is filled in, so SetViewport2 gets past a size check and must refuse the
    // zero width and height.
    D3DVIEWPORT2 emptyViewport;
    std::memset(&emptyViewport, 0, sizeof emptyViewport);
    emptyViewport.dwSize = sizeof emptyViewport;
    DWORD value = 0;

    // The rows run in order on the same fixture objects and rely on each failure leaving them
    // unchanged. EndScene, for instance, needs that no scene is open when its turn comes. A new
    // row that succeeds would alter the ground for those after it.
    const BadCall calls[] = {
        {"surface without description", [&] { return directDraw_->CreateSurface(nullptr, &out, nullptr); }},
        {"description of the wrong size", [&] { return directDraw_->CreateSurface(&wrongSize, &out, nullptr); }},
        {"description without caps", [&] { return directDraw_->CreateSurface(&noCaps, &out, nullptr); }},
        {"zero width", [&] { return directDraw_->CreateSurface(&zeroWide, &out, nullptr); }},
        {"8-bit texture", [&] { return directDraw_->CreateSurface(&eightBit, &out, nullptr); }},
        {"two back buffers", [&] { return directDraw_->CreateSurface(&twoBackBuffers, &out, nullptr); }},
        {"no out pointer", [&] { return directDraw_->CreateSurface(&zeroWide, nullptr, nullptr); }},
        {"caps of the wrong size", [&] { return directDraw_->GetCaps(&smallCaps, nullptr); }},
        {"lock without description", [&] { return back_->Lock(nullptr, nullptr, DDLOCK_WAIT, nullptr); }},
        {"lock description of the wrong size", [&] { return back_->Lock(nullptr, &wrongSize, DDLOCK_WAIT, nullptr); }},
        {"attach a colour surface as z", [&] { return back_->AddAttachedSurface(primary_); }},
        {"attach a second z-buffer", [&] { return back_->AddAttachedSurface(zbuffer_); }},
        {"unknown render state", [&] { return device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(9999), 0); }},
        {"render state zero", [&] { return device_->GetRenderState(static_cast<D3DRENDERSTATETYPE>(0), &value); }},
        {"cull mode out of range", [&] { return device_->SetRenderState(D3DRENDERSTATE_CULLMODE, 77); }},
        {"render state into null", [&] { return device_->GetRenderState(D3DRENDERSTATE_ZENABLE, nullptr); }},
        {"third stage", [&] { return device_->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_MODULATE); }},
        {"unknown stage state", [&] { return device_->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(999), 0); }},
        {"unknown stage op", [&] { return device_->SetTextureStageState(0, D3DTSS_COLOROP, 99); }},
        {"texture on a third stage", [&] { return device_->SetTexture(5, nullptr); }},
        {"unknown transform", [&] { D3DMATRIX m = Identity(); return device_->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(9), &m); }},
        {"null matrix", [&] { return device_->SetTransform(D3DTRANSFORMSTATE_WORLD, nullptr); }},
        {"unknown material handle", [&] { return device_->SetLightState(D3DLIGHTSTATE_MATERIAL, 123456); }},
        {"unknown light state", [&] { return device_->SetLightState(static_cast<D3DLIGHTSTATETYPE>(77), 0); }},
        {"null vertices", [&] { return device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, nullptr, 3, 0); }},
        {"two position kinds", [&] { return device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_XYZRHW, v, 3, 0); }},
        {"unknown primitive", [&] { return device_->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(0), D3DFVF_TLVERTEX, v, 3, 0); }},
        {"index past the vertices", [&] { return device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, outOfRange, 3, 0); }},
        {"null indices", [&] { return device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, nullptr, 3, 0); }},
        {"end scene outside a scene", [&] { return device_->EndScene(); }},
        {"viewport of zero size", [&] { return viewport_->SetViewport2(&emptyViewport); }},
        {"clear without rectangles", [&] { return viewport_->Clear2(1, nullptr, D3DCLEAR_TARGET, 0, 1, 0); }},
        {"render target that cannot render", [&] { return device_->SetRenderTarget(zbuffer_, 0); }},
        {"null device", [&] { IDirect3DDevice3* d = nullptr; return d3d_->CreateDevice(IID_IDirect3DNullDevice, back_, &d, nullptr); }},
        {"device enumeration without callback", [&] { return d3d_->EnumDevices(nullptr, nullptr); }},
        {"vertex buffers", [&] { IDirect3DVertexBuffer* b = nullptr; return d3d_->CreateVertexBuffer(nullptr, &b, 0, nullptr); }},
        {"driver that does not exist", [&] { GUID g = IID_IDirect3DHALDevice; IDirectDraw* dd = nullptr; return DirectDrawCreate(&g, &dd, nullptr); }},
    };
    // A failed HRESULT has its top bit set and is negative as a signed number. The test asks for
    // no particular error code, so an implementation may choose which one it returns.
    for (const BadCall& c : calls) {
        EXPECT_LT(c.call(), 0) << c.name;
    }
    EXPECT_EQ(out, nullptr);
    // Nothing was drawn or changed.
    EXPECT_TRUE(Near(Pixel(1, 1), {0, 0, 0, 255}));
    // The rejected cull mode 77 must not have been stored, so the start-up value D3DCULL_CCW still
    // reads back.
    ASSERT_EQ(device_->GetRenderState(D3DRENDERSTATE_CULLMODE, &value), D3D_OK);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
}
