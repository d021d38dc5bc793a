// DirectDraw 4 as the game uses it: drivers and display modes, the cooperative level, surfaces
// (primary with its back buffer, z-buffers, textures with mip chains, plain pictures), Lock and
// Unlock, Blt and Flip. Implemented over OpenGL; constant values are this layer's own.
#pragma once

#include "platform/wintypes.h"

// ---- Result codes ----

#define DD_OK ((HRESULT)0)
// S_FALSE is a success code, so FAILED does not catch it; compare with DD_FALSE directly where the
// difference matters.
#define DD_FALSE S_FALSE

// Builds a failure code from severity 1, facility 0x876 and a number that must fit 16 bits.
// DDERR_CODE(10) is 0x80000000 + 0x08760000 + 0x0A = 0x8876000A, negative as an HRESULT, so FAILED
// is true for it.
#define DDERR_CODE(n) MAKE_HRESULT(1, 0x876, (n))

// Five names stand for general COM codes.
#define DDERR_UNSUPPORTED E_NOTIMPL
#define DDERR_GENERIC E_FAIL
#define DDERR_NOTINITIALIZED CO_E_NOTINITIALIZED
#define DDERR_OUTOFMEMORY E_OUTOFMEMORY
// The same value as E_INVALIDARG, so the two names cannot be separate cases of one switch, and a
// result does not tell which name was used to return it.
#define DDERR_INVALIDPARAMS E_INVALIDARG

// The others, in ascending order of value.
#define DDERR_ALREADYINITIALIZED DDERR_CODE(10)
// From here the numbers keep rising in steps of five, up to 480 for the last code.
#define DDERR_CANNOTATTACHSURFACE DDERR_CODE(15)
#define DDERR_CANNOTDETACHSURFACE DDERR_CODE(20)
#define DDERR_CURRENTLYNOTAVAIL DDERR_CODE(25)
#define DDERR_EXCEPTION DDERR_CODE(30)
#define DDERR_HEIGHTALIGN DDERR_CODE(35)
#define DDERR_INCOMPATIBLEPRIMARY DDERR_CODE(40)
#define DDERR_INVALIDCAPS DDERR_CODE(45)
#define DDERR_INVALIDCLIPLIST DDERR_CODE(50)
#define DDERR_INVALIDMODE DDERR_CODE(55)
#define DDERR_INVALIDOBJECT DDERR_CODE(60)
#define DDERR_INVALIDPIXELFORMAT DDERR_CODE(65)
#define DDERR_INVALIDRECT DDERR_CODE(70)
#define DDERR_LOCKEDSURFACES DDERR_CODE(75)
#define DDERR_NO3D DDERR_CODE(80)
#define DDERR_NOALPHAHW DDERR_CODE(85)
#define DDERR_NOCLIPLIST DDERR_CODE(90)
#define DDERR_NOCOLORCONVHW DDERR_CODE(95)
#define DDERR_NOCOOPERATIVELEVELSET DDERR_CODE(100)
#define DDERR_NOCOLORKEY DDERR_CODE(105)
#define DDERR_NOCOLORKEYHW DDERR_CODE(110)
#define DDERR_NODIRECTDRAWSUPPORT DDERR_CODE(115)
#define DDERR_NOEXCLUSIVEMODE DDERR_CODE(120)
#define DDERR_NOFLIPHW DDERR_CODE(125)
#define DDERR_NOGDI DDERR_CODE(130)
#define DDERR_NOMIRRORHW DDERR_CODE(135)
#define DDERR_NOTFOUND DDERR_CODE(140)
#define DDERR_NOOVERLAYHW DDERR_CODE(145)
#define DDERR_NORASTEROPHW DDERR_CODE(150)
#define DDERR_NOROTATIONHW DDERR_CODE(155)
#define DDERR_NOSTRETCHHW DDERR_CODE(160)
#define DDERR_NOT4BITCOLOR DDERR_CODE(165)
#define DDERR_NOT4BITCOLORINDEX DDERR_CODE(170)
#define DDERR_NOT8BITCOLOR DDERR_CODE(175)
#define DDERR_NOTEXTUREHW DDERR_CODE(180)
#define DDERR_NOVSYNCHW DDERR_CODE(185)
#define DDERR_NOZBUFFERHW DDERR_CODE(190)
#define DDERR_NOZOVERLAYHW DDERR_CODE(195)
#define DDERR_OUTOFCAPS DDERR_CODE(200)
#define DDERR_OUTOFVIDEOMEMORY DDERR_CODE(205)
#define DDERR_OVERLAYCANTCLIP DDERR_CODE(210)
#define DDERR_OVERLAYCOLORKEYONLYONEACTIVE DDERR_CODE(215)
#define DDERR_PALETTEBUSY DDERR_CODE(220)
#define DDERR_COLORKEYNOTSET DDERR_CODE(225)
#define DDERR_SURFACEALREADYATTACHED DDERR_CODE(230)
#define DDERR_SURFACEALREADYDEPENDENT DDERR_CODE(235)
#define DDERR_SURFACEBUSY DDERR_CODE(240)
#define DDERR_CANTLOCKSURFACE DDERR_CODE(245)
#define DDERR_SURFACEISOBSCURED DDERR_CODE(250)
#define DDERR_SURFACELOST DDERR_CODE(255)
// The number is decimal while results are usually read in hex: 260 is 0x104, so this code shows up
// as 0x88760104.
#define DDERR_SURFACENOTATTACHED DDERR_CODE(260)
#define DDERR_TOOBIGHEIGHT DDERR_CODE(265)
#define DDERR_TOOBIGSIZE DDERR_CODE(270)
#define DDERR_TOOBIGWIDTH DDERR_CODE(275)
#define DDERR_UNSUPPORTEDFORMAT DDERR_CODE(280)
#define DDERR_UNSUPPORTEDMASK DDERR_CODE(285)
#define DDERR_VERTICALBLANKINPROGRESS DDERR_CODE(290)
#define DDERR_WASSTILLDRAWING DDERR_CODE(295)
#define DDERR_XALIGN DDERR_CODE(300)
#define DDERR_INVALIDDIRECTDRAWGUID DDERR_CODE(305)
#define DDERR_DIRECTDRAWALREADYCREATED DDERR_CODE(310)
#define DDERR_NODIRECTDRAWHW DDERR_CODE(315)
#define DDERR_PRIMARYSURFACEALREADYEXISTS DDERR_CODE(320)
#define DDERR_NOEMULATION DDERR_CODE(325)
#define DDERR_REGIONTOOSMALL DDERR_CODE(330)
#define DDERR_CLIPPERISUSINGHWND DDERR_CODE(335)
#define DDERR_NOCLIPPERATTACHED DDERR_CODE(340)
#define DDERR_NOHWND DDERR_CODE(345)
#define DDERR_HWNDSUBCLASSED DDERR_CODE(350)
#define DDERR_HWNDALREADYSET DDERR_CODE(355)
#define DDERR_NOPALETTEATTACHED DDERR_CODE(360)
#define DDERR_NOPALETTEHW DDERR_CODE(365)
#define DDERR_BLTFASTCANTCLIP DDERR_CODE(370)
#define DDERR_NOBLTHW DDERR_CODE(375)
#define DDERR_NODDROPSHW DDERR_CODE(380)
#define DDERR_OVERLAYNOTVISIBLE DDERR_CODE(385)
#define DDERR_NOOVERLAYDEST DDERR_CODE(390)
#define DDERR_INVALIDPOSITION DDERR_CODE(395)
#define DDERR_NOTAOVERLAYSURFACE DDERR_CODE(400)
#define DDERR_EXCLUSIVEMODEALREADYSET DDERR_CODE(405)
#define DDERR_NOTFLIPPABLE DDERR_CODE(410)
#define DDERR_CANTDUPLICATE DDERR_CODE(415)
#define DDERR_NOTLOCKED DDERR_CODE(420)
#define DDERR_CANTCREATEDC DDERR_CODE(425)
#define DDERR_NODC DDERR_CODE(430)
#define DDERR_WRONGMODE DDERR_CODE(435)
#define DDERR_IMPLICITLYCREATED DDERR_CODE(440)
#define DDERR_NOTPALETTIZED DDERR_CODE(445)
#define DDERR_UNSUPPORTEDMODE DDERR_CODE(450)
#define DDERR_NOMIPMAPHW DDERR_CODE(455)
#define DDERR_INVALIDSURFACETYPE DDERR_CODE(460)
#define DDERR_DCALREADYCREATED DDERR_CODE(465)
#define DDERR_CANTPAGELOCK DDERR_CODE(470)
#define DDERR_CANTPAGEUNLOCK DDERR_CODE(475)
#define DDERR_NOTPAGELOCKED DDERR_CODE(480)

// Enumeration callbacks answer one of these.
#define DDENUMRET_CANCEL 0
// Enumeration goes on with 1 and stops with 0. DD_OK and S_OK are 0 as well, so a mode or surface
// callback that returns one of them to mean success ends the enumeration.
#define DDENUMRET_OK 1

// ---- Pixel formats ----

#define DDPF_ALPHAPIXELS 0x00000001u
// The kind flags say which members of DDPIXELFORMAT apply. A colour format with alpha combines
// DDPF_RGB with DDPF_ALPHAPIXELS, giving 0x3.
#define DDPF_RGB 0x00000002u
#define DDPF_ZBUFFER 0x00000004u
#define DDPF_STENCILBUFFER 0x00000008u
#define DDPF_FOURCC 0x00000010u
#define DDPF_LUMINANCE 0x00000020u

// A colour format has a bit count and four channel masks; a depth format has its depth and
// stencil bit counts and their masks.
typedef struct _DDPIXELFORMAT {
    // The format is twelve 32-bit fields, so sizeof is 48. When it sits inside a surface
    // description it still has a dwSize of its own, apart from the outer one.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    // A mask gives both position and width of a channel. In a 16-bit 5-6-5 format red is 0xF800,
    // green 0x07E0 and blue 0x001F, so red is shifted by 11 and has 5 bits.
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
    // Depth has its own member here and shares no storage with dwRGBBitCount, so setting one
    // leaves the other unchanged.
    DWORD dwZBufferBitDepth;
    DWORD dwStencilBitDepth;
    DWORD dwZBitMask;
    DWORD dwStencilBitMask;
} DDPIXELFORMAT, *LPDDPIXELFORMAT;

// ---- Surface capabilities and descriptions ----

#define DDSCAPS_PRIMARYSURFACE 0x00000001u
#define DDSCAPS_BACKBUFFER 0x00000002u
#define DDSCAPS_FRONTBUFFER 0x00000004u
#define DDSCAPS_FLIP 0x00000008u
#define DDSCAPS_COMPLEX 0x00000010u
#define DDSCAPS_3DDEVICE 0x00000020u
#define DDSCAPS_VIDEOMEMORY 0x00000040u
#define DDSCAPS_SYSTEMMEMORY 0x00000080u
#define DDSCAPS_LOCALVIDMEM 0x00000100u
#define DDSCAPS_OFFSCREENPLAIN 0x00000200u
#define DDSCAPS_ZBUFFER 0x00000400u
#define DDSCAPS_TEXTURE 0x00000800u
#define DDSCAPS_MIPMAP 0x00001000u

// Belongs in dwCaps2. Its value equals DDSCAPS_PRIMARYSURFACE, so putting it in dwCaps by mistake
// would ask for a primary surface.
#define DDSCAPS2_TEXTUREMANAGE 0x00000001u

typedef struct _DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
} DDSCAPS2, *LPDDSCAPS2;

// The DDSD flags go in dwFlags and mark which members of a surface description hold meaningful
// values, so set the flag together with the member.
#define DDSD_CAPS 0x00000001u
#define DDSD_HEIGHT 0x00000002u
#define DDSD_WIDTH 0x00000004u
#define DDSD_PITCH 0x00000008u
#define DDSD_BACKBUFFERCOUNT 0x00000010u
#define DDSD_REFRESHRATE 0x00000020u
#define DDSD_LPSURFACE 0x00000040u
#define DDSD_PIXELFORMAT 0x00000080u
#define DDSD_MIPMAPCOUNT 0x00000100u
// The nine flags above combined: bits 0 to 8 make 0x1FF. A flag added at 0x200 would need this
// value widened too.
#define DDSD_ALL 0x000001FFu

typedef struct _DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    // Height comes before width here, while SetDisplayMode takes width first, so an initialiser
    // written by position is easily swapped.
    DWORD dwHeight;
    DWORD dwWidth;
    // The distance in bytes between the starts of neighbouring rows, so row y begins at lpSurface
    // + y * lPitch. A 640-pixel row of 16-bit pixels fills 1280 bytes, but the pitch may be
    // larger; do not work it out from the width.
    LONG lPitch;
    DWORD dwBackBufferCount;
    DWORD dwMipMapCount;
    DWORD dwRefreshRate;
    // A pointer member makes the size of this structure differ between 32-bit and 64-bit builds,
    // so fill dwSize with sizeof and not with a number.
    LPVOID lpSurface;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
} DDSURFACEDESC2, *LPDDSURFACEDESC2;

// ---- Driver capabilities ----

#define DDCAPS_3D 0x00000001u
#define DDCAPS_BLT 0x00000002u
#define DDCAPS_BLTSTRETCH 0x00000004u
#define DDCAPS_BLTCOLORFILL 0x00000008u

// The DDCAPS2 flags are tested against dwCaps2; their values overlap those of the DDCAPS flags in
// dwCaps.
#define DDCAPS2_CANRENDERWINDOWED 0x00000001u
#define DDCAPS2_NO2DDURING3DSCENE 0x00000002u

// 95 32-bit fields: 380 bytes, the size callers put into dwSize.
typedef struct _DDCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwVidMemTotal;
    DWORD dwVidMemFree;
    DWORD dwMaxTextureWidth;
    DWORD dwMaxTextureHeight;
    // Pads the structure: 7 named fields and 88 reserved ones make 95, times 4 bytes is 380. A new
    // field has to take its space from this array, or the assertion below fails.
    DWORD dwReserved[88];
} DDCAPS, *LPDDCAPS;
static_assert(sizeof(DDCAPS) == 380, "DDCAPS is 380 bytes");

// Device render depths (D3DDEVICEDESC::dwDeviceRenderBitDepth).
#define DDBD_8 0x00000001u
// These are single-bit flags, not bit counts: 16-bit support is the value 2. Supporting 16, 24 and
// 32 bits together is 2 + 4 + 8 = 0xE.
#define DDBD_16 0x00000002u
#define DDBD_24 0x00000004u
#define DDBD_32 0x00000008u

// ---- Cooperative level, flip, blit, lock ----

#define DDSCL_NORMAL 0x00000001u
// Exclusive mode is normally requested together with DDSCL_FULLSCREEN, which gives 0x6.
#define DDSCL_EXCLUSIVE 0x00000002u
#define DDSCL_FULLSCREEN 0x00000004u
#define DDSCL_ALLOWREBOOT 0x00000008u

#define DDFLIP_WAIT 0x00000001u

// The flip, blit and lock flags are separate sets that happen to share low values; bit 1 means a
// colour fill here but read-only in Lock.
#define DDBLT_WAIT 0x00000001u
#define DDBLT_COLORFILL 0x00000002u
#define DDBLT_DDFX 0x00000004u

#define DDLOCK_WAIT 0x00000001u
#define DDLOCK_READONLY 0x00000002u
#define DDLOCK_WRITEONLY 0x00000004u
// Zero, so combining it with other flags changes nothing, and testing for it with & is false
// whatever the flags are.
#define DDLOCK_SURFACEMEMORYPTR 0x00000000u

// Blit effects: only a fill colour (in the destination's pixel format) is understood.
typedef struct _DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    // The value is written as a destination pixel, not as a D3DCOLOR: full red is 0xF800 on a
    // 5-6-5 surface, while 0x00FF0000 suits a 32-bit one with red in bits 16 to 23.
    DWORD dwFillColor;
    DWORD dwFillDepth;
} DDBLTFX, *LPDDBLTFX;

// ---- Interfaces ----

struct IDirectDrawSurface4;

// Driver enumeration: GUID (null for the primary display driver), description, driver name,
// context. Returns TRUE (DDENUMRET_OK) to continue.
typedef BOOL(CALLBACK* LPDDENUMCALLBACKA)(GUID* lpGUID, LPSTR lpDriverDescription, LPSTR lpDriverName,
                                          LPVOID lpContext);
// Display-mode enumeration: the mode, context. DDENUMRET_OK continues, DDENUMRET_CANCEL stops.
typedef HRESULT(CALLBACK* LPDDENUMMODESCALLBACK2)(LPDDSURFACEDESC2 lpMode, LPVOID lpContext);
// Attached-surface enumeration: a counted reference (the callback releases it), its description.
typedef HRESULT(CALLBACK* LPDDENUMSURFACESCALLBACK2)(IDirectDrawSurface4* lpSurface, LPDDSURFACEDESC2 lpDesc,
                                                     LPVOID lpContext);

struct IDirectDraw : IUnknown {
    virtual HRESULT GetDisplayMode(LPDDSURFACEDESC2 lpMode) = 0;
    virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
};
typedef IDirectDraw* LPDIRECTDRAW;

// Not derived from IDirectDraw, so a pointer to one does not convert to the other; go through
// QueryInterface. A class that implements both has two IUnknown bases and must pick one when it
// converts to IUnknown.
struct IDirectDraw4 : IUnknown {
    virtual HRESULT CreateSurface(LPDDSURFACEDESC2 lpDesc, IDirectDrawSurface4** lplpSurface,
                                  IUnknown* pUnkOuter) = 0;
    // The context comes before the callback, as in EnumAttachedSurfaces, while
    // DirectDrawEnumerateA takes them the other way round.
    virtual HRESULT EnumDisplayModes(DWORD dwFlags, LPDDSURFACEDESC2 lpFilter, LPVOID lpContext,
                                     LPDDENUMMODESCALLBACK2 lpCallback) = 0;
    virtual HRESULT GetCaps(LPDDCAPS lpDriverCaps, LPDDCAPS lpEmulationCaps) = 0;
    virtual HRESULT GetDisplayMode(LPDDSURFACEDESC2 lpMode) = 0;
    virtual HRESULT RestoreAllSurfaces() = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags) = 0;
    virtual HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate,
                                   DWORD dwFlags) = 0;
    virtual HRESULT TestCooperativeLevel() = 0;
};
typedef IDirectDraw4* LPDIRECTDRAW4;

struct IDirectDrawSurface4 : IUnknown {
    virtual HRESULT AddAttachedSurface(IDirectDrawSurface4* lpSurface) = 0;
    virtual HRESULT Blt(LPRECT lpDestRect, IDirectDrawSurface4* lpSrcSurface, LPRECT lpSrcRect, DWORD dwFlags,
                        LPDDBLTFX lpFx) = 0;
    virtual HRESULT DeleteAttachedSurface(DWORD dwFlags, IDirectDrawSurface4* lpSurface) = 0;
    virtual HRESULT EnumAttachedSurfaces(LPVOID lpContext, LPDDENUMSURFACESCALLBACK2 lpCallback) = 0;
    virtual HRESULT Flip(IDirectDrawSurface4* lpTargetOverride, DWORD dwFlags) = 0;
    virtual HRESULT GetAttachedSurface(LPDDSCAPS2 lpCaps, IDirectDrawSurface4** lplpSurface) = 0;
    virtual HRESULT GetCaps(LPDDSCAPS2 lpCaps) = 0;
    virtual HRESULT GetPixelFormat(LPDDPIXELFORMAT lpFormat) = 0;
    virtual HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 lpDesc) = 0;
    // Answers an HRESULT, not a truth value: DD_OK is 0 and means the surface is still there, so
    // test it with FAILED or against DDERR_SURFACELOST.
    virtual HRESULT IsLost() = 0;
    // The pixel address and pitch come back in lpDesc. They belong to this lock, so stop using
    // them at the matching Unlock.
    virtual HRESULT Lock(LPRECT lpRect, LPDDSURFACEDESC2 lpDesc, DWORD dwFlags, HANDLE hEvent) = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT Unlock(LPRECT lpRect) = 0;
};
typedef IDirectDrawSurface4* LPDIRECTDRAWSURFACE4;

// Our own interface identifiers.
inline constexpr IID IID_IDirectDraw = {0x6b3e1a01, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x00, 0x01}};
// The interface identifiers share their leading bytes and differ at the end, so a comparison has
// to cover the whole structure.
inline constexpr IID IID_IDirectDraw4 = {0x6b3e1a01, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x00, 0x04}};
inline constexpr IID IID_IDirectDrawSurface4 = {
    0x6b3e1a01, 0x42d1, 0x4c0e, {0x9a, 0x10, 0x1b, 0x72, 0x00, 0x00, 0x01, 0x04}};

// ---- Free functions ----

// lpGUID null (or GUID_NULL) is the default display driver; pUnkOuter must be null.
HRESULT WINAPI DirectDrawCreate(GUID* lpGUID, LPDIRECTDRAW* lplpDD, IUnknown* pUnkOuter);
HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA lpCallback, LPVOID lpContext);
