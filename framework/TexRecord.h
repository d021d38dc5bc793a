// One texture or picture surface of the texture manager, looked up by name.
#pragma once

#include <string>

#include "platform/d3d.h"
#include "platform/ddraw.h"

namespace MelkVFS {
class CFileSystem;
}

// Where a texture's file is read from again when its surface must be refilled: a file of a
// mounted file system that stays mounted while the texture lives.
struct TexSource {
    MelkVFS::CFileSystem* files = nullptr;
    std::string file;
};

struct TexRecord {
    std::string name;       // compared exactly
    DWORD format = 0;       // PixelFormatId of the chosen format row
    DWORD memory = 0;       // 1 video, 2 system, other: managed textures / no placement
    DWORD flags = 0;        // TEXFLAG_*
    DWORD width = 0;
    DWORD height = 0;
    IDirectDrawSurface4* surface = nullptr;
    IDirect3DTexture2* texture = nullptr;   // null for a plain picture
    IDirectDrawSurface4* zbuffer = nullptr;  // after CTexManager6::AttachZBuffer
    TexSource source;                        // none: the surface cannot be refilled
};

#define TEXFLAG_MIPMAP 1u
#define TEXFLAG_PLAIN 2u
#define TEXFLAG_RENDERTARGET 4u
