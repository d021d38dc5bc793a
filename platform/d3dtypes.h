// Direct3D value types shared by the math helpers, the device and the scene code.
#pragma once

#include "platform/wintypes.h"

typedef float D3DVALUE;
typedef D3DVALUE* LPD3DVALUE;
typedef DWORD D3DCOLOR;
typedef DWORD D3DMATERIALHANDLE;
typedef DWORD D3DTEXTUREHANDLE;

#define RGBA_MAKE(r, g, b, a) \
    ((D3DCOLOR)(((DWORD)(BYTE)(a) << 24) | ((DWORD)(BYTE)(r) << 16) | ((DWORD)(BYTE)(g) << 8) | (DWORD)(BYTE)(b)))
#define RGB_MAKE(r, g, b) RGBA_MAKE(r, g, b, 0xff)
#define D3DRGBA(r, g, b, a)                                                                         \
    ((D3DCOLOR)((((DWORD)((a) * 255.0f) & 0xff) << 24) | (((DWORD)((r) * 255.0f) & 0xff) << 16) | \
                (((DWORD)((g) * 255.0f) & 0xff) << 8) | ((DWORD)((b) * 255.0f) & 0xff)))
#define D3DRGB(r, g, b) D3DRGBA(r, g, b, 1.0f)
#define RGBA_GETALPHA(c) ((DWORD)(c) >> 24)
#define RGBA_GETRED(c) (((DWORD)(c) >> 16) & 0xff)
#define RGBA_GETGREEN(c) (((DWORD)(c) >> 8) & 0xff)
#define RGBA_GETBLUE(c) ((DWORD)(c) & 0xff)

typedef struct _D3DCOLORVALUE {
    D3DVALUE r;
    D3DVALUE g;
    D3DVALUE b;
    D3DVALUE a;
} D3DCOLORVALUE, *LPD3DCOLORVALUE;

typedef struct _D3DVECTOR {
    D3DVALUE x;
    D3DVALUE y;
    D3DVALUE z;
} D3DVECTOR, *LPD3DVECTOR;

// Row-major, row vectors on the left: the same memory layout as an OpenGL column-major matrix.
typedef struct _D3DMATRIX {
    D3DVALUE _11, _12, _13, _14;
    D3DVALUE _21, _22, _23, _24;
    D3DVALUE _31, _32, _33, _34;
    D3DVALUE _41, _42, _43, _44;
} D3DMATRIX, *LPD3DMATRIX;

static_assert(sizeof(D3DMATRIX) == 64, "D3DMATRIX is 16 floats");
