/*
 * Builds picture files in memory, so that tests know the exact pixels behind each file. The DDS is
 * assembled word by word without a library, while the JPEG is encoded by DevIL, which the caller
 * must have initialised. Both ask the caller's function for ARGB values, top row first. The DDS
 * keeps the values exactly; the JPEG is lossy, so its pixels can only be compared with a
 * tolerance.
 */
#include "ImageFixtures.h"

#include <IL/il.h>

namespace fixtures {

namespace {

// Writes the lowest byte first whatever the host's byte order, so an ARGB value lands in the file
// as B, G, R, A.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> MakeDds(int width, int height, int storedLevels, bool alpha, const PixelFunction& pixel) {
    // The public layout: "DDS ", a 124-byte header with a 32-byte pixel format, then the levels.
    const uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000,
                   kMipMapCount = 0x20000;
    const uint32_t kAlphaPixels = 0x1, kRgb = 0x40;
    const uint32_t kTexture = 0x1000, kComplex = 0x8, kMipMap = 0x400000;
    const bool mips = storedLevels > 1;
    std::vector<uint8_t> out;
    Put32(out, 0x20534444);
    Put32(out, 124);
    Put32(out, kCaps | kHeight | kWidth | kPitch | kPixelFormat | (mips ? kMipMapCount : 0));
    Put32(out, uint32_t(height));
    Put32(out, uint32_t(width));
    // The pitch is the length of a top-level row in bytes, four per pixel.
    Put32(out, uint32_t(width) * 4);
    Put32(out, 0);
    Put32(out, mips ? uint32_t(storedLevels) : 0);
    for (int i = 0; i < 11; ++i) Put32(out, 0);
    Put32(out, 32);
    Put32(out, kRgb | (alpha ? kAlphaPixels : 0));
    Put32(out, 0);
    Put32(out, 32);
    // These masks describe the ARGB words exactly as the pixel function returns them, so no
    // channel has to be reordered.
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, alpha ? 0xFF000000 : 0);
    Put32(out, kTexture | (mips ? kComplex | kMipMap : 0));
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    int w = width, h = height;
    for (int level = 0; level < (mips ? storedLevels : 1); ++level) {
        for (int y = 0; y < h; ++y) {
            // Without an alpha channel the top byte is set to 0xFF, whatever the pixel function
            // put there.
            for (int x = 0; x < w; ++x) Put32(out, pixel(x, y, level) | (alpha ? 0 : 0xFF000000u));
        }
        // Each side halves, rounding down, but stays at least 1: 8 x 2 is followed by 4 x 1, 2 x 1
        // and 1 x 1.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    return out;
}

std::vector<uint8_t> MakeJpeg(int width, int height, const PixelFunction& pixel) {
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixel(x, y, 0);
            rgb.push_back(uint8_t(p >> 16));
            rgb.push_back(uint8_t(p >> 8));
            rgb.push_back(uint8_t(p));
        }
    }
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    ilTexImage(ILuint(width), ILuint(height), 1, 3, IL_RGB, IL_UNSIGNED_BYTE, rgb.data());
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);  // the rows above are top first
    ilSetInteger(IL_JPG_QUALITY, 99);
    // Raw pixel size plus room for headers, which matter most for tiny pictures: a 1 x 1 image
    // gets 3 + 4096 bytes.
    std::vector<uint8_t> out(size_t(width) * height * 3 + 4096);
    ILuint size = ilSaveL(IL_JPG, out.data(), ILuint(out.size()));
    ilDeleteImages(1, &image);
    // Trims to the bytes written. A failed save reports 0, so the caller then gets an empty
    // vector.
    out.resize(size);
    return out;
}

DDPIXELFORMAT PixelFormat(DWORD flags, DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof f;
    f.dwFlags = flags;
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    f.dwRGBAlphaBitMask = a;
    return f;
}

}  // namespace fixtures
