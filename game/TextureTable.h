// Every texture and picture of the game, loaded once per device into the texture manager under the
// name its users look it up by, then the render target of the reflection pass.
#pragma once

#include <string>
#include <vector>

#include "platform/ddraw.h"

class CTexManager6;
namespace MelkVFS {
class CFileSystem;
}

struct TextureEntry {
    std::string name;  // the texture manager's key, matched exactly
    std::string file;  // inside the mounted resources
    int request;       // format request, or TextureTable::kRequestScreen
    int memory;
    int flags;  // 0 texture, 1 texture with a mip chain, 2 plain picture (a blit source)
};

class TextureTable {
public:
    // Stands for the primary surface's own format, given to Load.
    static const int kRequestScreen = -1;
    static const size_t kEntryCount = 124;
    static const int kRenderTargetFormat = 10;  // 32 bits with 8 of alpha

    // The table in loading order; the first entry is the loading picture "splash".
    static const std::vector<TextureEntry>& Entries();

    // Opens the file and hands its bytes to the texture manager. False only when the file cannot
    // be opened (logged as an ERROR): the game cannot go on without its pictures. A file that does
    // not decode, or fits no format, leaves the name unregistered and is not reported.
    static bool LoadTextureFile(CTexManager6& textures, MelkVFS::CFileSystem& files, const TextureEntry& entry,
        int screenFormat);
    // Loads entries [first, last) of the table, going on after a failed one; false when any file
    // could not be opened.
    static bool LoadRange(CTexManager6& textures, MelkVFS::CFileSystem& files, int screenFormat, size_t first,
        size_t last);

    // The whole table: the loading picture first, shown on both surfaces while the rest loads,
    // then every other entry and the render target. False when any file could not be opened.
    static bool LoadTextures(CTexManager6& textures, MelkVFS::CFileSystem& files, int screenFormat,
        IDirectDrawSurface4* primary, IDirectDrawSurface4* backBuffer, DWORD width, DWORD height,
        IDirectDrawSurface4* zbuffer);

    // The largest power of two up to 1024 strictly below the size.
    static DWORD RenderTargetSide(DWORD screenSide);
    // The render target "render" (video memory, usable as a render target) with a z-buffer in the
    // format of `zbuffer`; false when no format fits or the z-buffer could not be attached.
    static bool CreateRenderTarget(CTexManager6& textures, DWORD screenWidth, DWORD screenHeight,
        IDirectDrawSurface4* zbuffer);
    // Stretches the loading picture over the whole of a surface; results of the blit are ignored.
    static void ShowSplash(CTexManager6& textures, IDirectDrawSurface4* target, DWORD width, DWORD height);
};
