// What every scene object is handed to create its Direct3D objects, draw and find its textures.
// Three pointers, none owned.
#pragma once

#include "platform/d3d.h"

class CTexManager6;

struct RenderContext {
    IDirect3D3* pDirect3D;
    IDirect3DDevice3* pDevice;
    CTexManager6* pTexManager;
};
