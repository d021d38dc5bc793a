// Textures through the texture manager: the bytes as an image file loaded under a .dds name
// with a mip chain, under a .jpg name with a mip chain, and under a bare name as a plain picture,
// on the headless display, then read from their files and decoded again in place as after a
// device restore.
#include <IL/il.h>
#include <IL/ilu.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Exercise.h"
#include "TestDevice.h"
#include "framework/CTexManager6.h"
#include "vfs/CFileSystem.h"

namespace {

testing_device::Display* g_display = nullptr;
// A folder of this process's own, mounted, where each input is written under the loads' names.
std::string g_folder;
MelkVFS::CFileSystem* g_files = nullptr;

}  // namespace

void ExerciseSetUp() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ilInit();
    iluInit();
    g_display = new testing_device::Display(16, 16);
    ExerciseCheck(g_display->Ok(), "no headless display");
    g_folder = (std::filesystem::temp_directory_path() / ("texture_exercise_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(g_folder + "/fuzz");
    g_files = new MelkVFS::CFileSystem;
    ExerciseCheck(g_files->Mount(g_folder.c_str()) >= 0, "no folder to load from");
    std::atexit([] { std::filesystem::remove_all(g_folder); });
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
        std::string path = l.name;
        for (char& c : path)
            if (c == '\\') c = '/';
        std::ofstream(g_folder + "/" + path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
        TexRecord* record = manager.LoadTexture(l.name, data, DWORD(size), l.request, 0, l.flags, TexSource{g_files, l.name});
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
