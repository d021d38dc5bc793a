/*
 * Walks the texture table and, for each name, the mip chain of the surface the manager holds,
 * either hashing the pixels or zeroing them. Both operations collect the chain first and then
 * treat its levels one by one. Take tolerates gaps and records them, while Wipe gives up at the
 * first failure, leaving the levels before it zeroed.
 */
#include "TextureDigests.h"

#include <cstring>

#include "framework/CTexManager6.h"
#include "game/TextureTable.h"
#include "platform/gfx_testing.h"

namespace {

// The surface and its lower mip levels (references released: the chain keeps them).
std::vector<IDirectDrawSurface4*> Levels(IDirectDrawSurface4* top)
{
    std::vector<IDirectDrawSurface4*> levels{top};
    for (;;) {
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_MIPMAP;
        IDirectDrawSurface4* next = nullptr;
        if (levels.back()->GetAttachedSurface(&caps, &next) < 0)
            return levels;
        next->Release();
        levels.push_back(next);
    }
}

uint64_t Fnv1a(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

}  // namespace

std::map<std::string, std::vector<uint64_t>> TextureDigests::Take(CTexManager6& textures)
{
    std::map<std::string, std::vector<uint64_t>> digests;
    for (const TextureEntry& entry : TextureTable::Entries()) {
        // Creates the entry before the lookup, so a missing texture still appears in the map, with
        // an empty list.
        std::vector<uint64_t>& levels = digests[entry.name];
        IDirectDrawSurface4* surface = textures.GetSurface(entry.name.c_str());
        if (!surface)
            continue;
        for (IDirectDrawSurface4* level : Levels(surface)) {
            int width = 0, height = 0;
            std::vector<uint8_t> rgba;
            // A level that cannot be read gets 0, which keeps list positions equal to mip levels.
            levels.push_back(PlatformReadSurfacePixels(level, &width, &height, &rgba) ? Fnv1a(rgba) : 0);
        }
    }
    return digests;
}

bool TextureDigests::Wipe(CTexManager6& textures)
{
    for (const TextureEntry& entry : TextureTable::Entries()) {
        IDirectDrawSurface4* surface = textures.GetSurface(entry.name.c_str());
        if (!surface)
            return false;
        for (IDirectDrawSurface4* level : Levels(surface)) {
            DDSURFACEDESC2 desc{};
            desc.dwSize = sizeof desc;
            if (level->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr) < 0)
                return false;
            const size_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
            // Clears row by row because lPitch may exceed the pixel bytes: 8 pixels at 32 bits are
            // 32 bytes, whatever the distance to the next row.
            for (DWORD y = 0; y < desc.dwHeight; ++y)
                std::memset(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch, 0, desc.dwWidth * bytes);
            level->Unlock(nullptr);
        }
    }
    return true;
}
