/*
 * Fetches rendered images as RGBA8 rows and saves such rows as PNG; the back-buffer reader
 * delegates to the surface reader, whose pixels and sizes fit the PNG writer's arguments.
 */
#include "platform/gfx_testing.h"

#include <png.h>

#include <cstdio>

#include "platform/ddraw_layer_state.h"
#include "platform/ddraw_surface.h"
#include "platform/gl_context.h"

bool PlatformReadSurfacePixels(IDirectDrawSurface4* surface, int* width, int* height, std::vector<uint8_t>* rgba) {
    DirectDrawSurface* s = dynamic_cast<DirectDrawSurface*>(surface);
    // The cast also gives null for a null surface; width and height stay untouched on failure.
    if (!s || !width || !height || !rgba || !s->ReadPixels(rgba)) return false;
    *width = s->Width();
    *height = s->Height();
    return true;
}

bool PlatformReadBackBuffer(int* width, int* height, std::vector<uint8_t>* rgba) {
    DirectDrawSurface* back = GfxLayerState::LastBackBuffer();
    return back && PlatformReadSurfacePixels(back, width, height, rgba);
}

uint64_t PlatformWindowImagesShown() {
    // Existing() rather than Get(), so asking for the count never creates a context.
    GlContext* gl = GlContext::Existing();
    return gl ? gl->ImagesShown() : 0;
}

bool PlatformWritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Checked before fopen truncates an existing file; 640x480 needs exactly 1,228,800 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // A libpng error jumps back here with a nonzero value, skipping to the cleanup with ok still
    // false.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * width * 4));
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // fclose comes first so the file is closed even after a failure; its flush can fail too.
    return std::fclose(file) == 0 && ok;
}
