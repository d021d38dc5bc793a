// Textures through the texture manager: the bytes as an image file loaded under a .dds name
// with a mip chain, under a .jpg name with a mip chain, and under a bare name as a plain picture,
// on the headless display, then decoded again in place as after a device restore.
#include <IL/il.h>
#include <IL/ilu.h>

#include <cstdlib>
#include <memory>

#include "Exercise.h"
#include "TestDevice.h"
#include "framework/CTexManager6.h"

namespace {

testing_device::Display* g_display = nullptr;

}  // namespace

void ExerciseSetUp() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ilInit();
    iluInit();
    g_display = new testing_device::Display(16, 16);
    ExerciseCheck(g_display->Ok(), "no headless display");
}

size_t Exercise(const uint8_t* data, size_t size) {
    struct Load {
        const char* name;
        int request;
        DWORD flags;
    };
    const Load loads[] = {{"fuzz\\picture.dds", 200, TEXFLAG_MIPMAP}, {"fuzz\\picture.jpg", 102, TEXFLAG_MIPMAP},
                          {"picture", 104, TEXFLAG_PLAIN}};
    CTexManager6 manager;
    manager.Init(g_display->DirectDraw(), g_display->Device());
    size_t loaded = 0;
    for (const Load& l : loads) {
        TexRecord* record = manager.LoadTexture(l.name, data, DWORD(size), l.request, 0, l.flags);
        if (!record) continue;
        ++loaded;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ExerciseCheck(record->surface && record->surface->GetSurfaceDesc(&desc) >= 0, "record without a surface");
        ExerciseCheck(desc.dwWidth == record->width && desc.dwHeight == record->height,
                      "surface size differs from the record's");
    }
    if (loaded) manager.Reload();
    manager.ReleaseAll();
    return loaded;
}
