/*
 * Keeps one table of uncompressed RGB layouts, indexed by format id, and answers the layout, size
 * and name queries from it. Classification works the other way: it matches a surface's channel
 * masks and bit count against two rule lists to find an id. The surface copy locks the target and
 * fills it row by row from the current DevIL image. 32-bit formats are written by the library
 * directly, and the others pass pixel by pixel through the converter, which uses the same table.
 */
#include "framework/PixelFormat.h"

#include <IL/il.h>

#include <vector>

namespace {

// levels is a power of two, so levels - 1 works as the channel's mask once the pixel is shifted
// down.
struct Channel {
    DWORD shift;
    DWORD levels;
};

struct FormatInfo {
    const char* name;
    int bytes;
    Channel alpha, red, green, blue;
};

// A shift of 32 is undefined for a 32-bit value, so code must test levels for 1 before it shifts
// by this.
constexpr Channel kAbsent = {32, 1};

// The position of a row is its PixelFormatId, so the rows must stay in the order of the enum. Row
// 0 stands for every unknown id.
const FormatInfo kFormats[] = {
    {nullptr, 0, kAbsent, kAbsent, kAbsent, kAbsent},
    {"A4R4G4B4", 2, {12, 16}, {8, 16}, {4, 16}, {0, 16}},
    {"R5G6B5", 2, kAbsent, {11, 32}, {5, 64}, {0, 32}},
    {"B5G6R5", 2, kAbsent, {0, 32}, {5, 64}, {11, 32}},
    {"R5G5B5", 2, kAbsent, {10, 32}, {5, 32}, {0, 32}},
    {"A1R5G5B5", 2, {15, 2}, {10, 32}, {5, 32}, {0, 32}},
    {"R8G8B8", 3, kAbsent, {16, 256}, {8, 256}, {0, 256}},
    {"B8G8R8", 3, kAbsent, {0, 256}, {8, 256}, {16, 256}},
    {"X8R8G8B8", 4, kAbsent, {16, 256}, {8, 256}, {0, 256}},
    {"X8B8G8R8", 4, kAbsent, {0, 256}, {8, 256}, {16, 256}},
    {"A8R8G8B8", 4, {24, 256}, {16, 256}, {8, 256}, {0, 256}},
    {"A8B8G8R8", 4, {24, 256}, {0, 256}, {8, 256}, {16, 256}},
};

// An id outside 1 to 11 gets row 0, so callers may pass unchecked numbers. A new format needs the
// upper bound raised along with its row.
const FormatInfo& Info(int id) { return kFormats[id >= 1 && id <= 11 ? id : 0]; }

struct MaskRule {
    DWORD alpha, red, green, blue, bits;
    PixelFormatId id;
};

const MaskRule kAlphaRules[] = {
    {0xF000, 0x0F00, 0x00F0, 0x000F, 16, PIXFMT_A4R4G4B4},
    {0x8000, 0x7C00, 0x03E0, 0x001F, 16, PIXFMT_A1R5G5B5},
    {0xFF000000, 0xFF0000, 0xFF00, 0xFF, 32, PIXFMT_A8R8G8B8},
    {0xFF000000, 0xFF, 0xFF00, 0xFF0000, 32, PIXFMT_A8B8G8R8},
};

// The alpha column is not compared for these. The bit count is what tells R8G8B8 from X8R8G8B8,
// whose masks are equal.
const MaskRule kPlainRules[] = {
    {0, 0xF800, 0x07E0, 0x001F, 16, PIXFMT_R5G6B5},   {0, 0x001F, 0x07E0, 0xF800, 16, PIXFMT_B5G6R5},
    {0, 0x7C00, 0x03E0, 0x001F, 16, PIXFMT_R5G5B5},   {0, 0xFF0000, 0xFF00, 0xFF, 24, PIXFMT_R8G8B8},
    {0, 0xFF0000, 0xFF00, 0xFF, 32, PIXFMT_X8R8G8B8}, {0, 0xFF, 0xFF00, 0xFF0000, 24, PIXFMT_B8G8R8},
    {0, 0xFF, 0xFF00, 0xFF0000, 32, PIXFMT_X8B8G8R8},
};

DWORD ReadLittleEndian(const BYTE* p, int bytes) {
    DWORD v = 0;
    for (int i = 0; i < bytes; ++i) v |= DWORD(p[i]) << (8 * i);
    return v;
}

// Scales by the ratio of level counts and drops the fraction: 255 of 256 levels becomes 31 of 32,
// while 31 of 32 becomes 248, not 255. The result stays below to.levels, so it cannot spill into a
// neighbouring channel.
DWORD ConvertChannel(DWORD s, Channel from, Channel to) {
    if (to.levels == 1) return 0;
    DWORD v = from.levels == 1 ? 0 : (s >> from.shift) & (from.levels - 1);
    double ratio = double(to.levels) / double(from.levels);
    return DWORD(double(v) * ratio) << to.shift;
}

}  // namespace

PixelFormatId ClassifyPixelFormat(const DDPIXELFORMAT* f) {
    if (!f) return PIXFMT_UNKNOWN;
    const DWORD bits = f->dwRGBBitCount;
    if ((f->dwFlags & DDPF_ALPHAPIXELS) && bits >= 16) {
        if (!f->dwRGBAlphaBitMask && !f->dwRBitMask && !f->dwGBitMask && !f->dwBBitMask) return PIXFMT_UNKNOWN;
        for (const MaskRule& r : kAlphaRules) {
            if (f->dwRGBAlphaBitMask == r.alpha && f->dwRBitMask == r.red && f->dwGBitMask == r.green &&
                f->dwBBitMask == r.blue && bits == r.bits)
                return r.id;
        }
        // Masks that match no alpha rule are not tried against the plain rules, which would lose
        // the alpha channel unnoticed.
        return PIXFMT_UNKNOWN;
    }
    if (bits < 16) return PIXFMT_UNKNOWN;
    for (const MaskRule& r : kPlainRules) {
        if (f->dwRBitMask == r.red && f->dwGBitMask == r.green && f->dwBBitMask == r.blue && bits == r.bits)
            return r.id;
    }
    return PIXFMT_UNKNOWN;
}

void GetAlphaLayout(int id, DWORD& shift, DWORD& levels) {
    shift = Info(id).alpha.shift;
    levels = Info(id).alpha.levels;
}

void GetRedLayout(int id, DWORD& shift, DWORD& levels) {
    shift = Info(id).red.shift;
    levels = Info(id).red.levels;
}

void GetGreenLayout(int id, DWORD& shift, DWORD& levels) {
    shift = Info(id).green.shift;
    levels = Info(id).green.levels;
}

void GetBlueLayout(int id, DWORD& shift, DWORD& levels) {
    shift = Info(id).blue.shift;
    levels = Info(id).blue.levels;
}

int BytesPerPixel(int id) { return Info(id).bytes; }

bool PixelFormatName(std::string& name, int id) {
    if (!Info(id).name) return false;
    name = Info(id).name;
    return true;
}

int ConvertPixel(const void* source, int sourceId, void* dest, int destId) {
    const FormatInfo& from = Info(sourceId);
    const FormatInfo& to = Info(destId);
    BYTE* out = static_cast<BYTE*>(dest);
    // Equal ids copy the bytes as they are, which also keeps the unused byte of the X formats; the
    // conversion below would write it as zero.
    if (sourceId == destId) {
        const BYTE* in = static_cast<const BYTE*>(source);
        for (int i = 0; i < to.bytes; ++i) out[i] = in[i];
        return to.bytes;
    }
    // Only the source's own bytes are read; wider reads would only feed bits the masks drop.
    DWORD s = ReadLittleEndian(static_cast<const BYTE*>(source), from.bytes);
    // Example: A8R8G8B8 0xFF8040C0 to R5G6B5 gives red 16, green 16 and blue 24, so 0x8000 |
    // 0x0200 | 0x0018 = 0x8218.
    DWORD o = ConvertChannel(s, from.red, to.red) | ConvertChannel(s, from.green, to.green) |
              ConvertChannel(s, from.blue, to.blue);
    // Full opacity is the highest level: 0xF000 for A4R4G4B4, 0x8000 for A1R5G5B5.
    if (from.alpha.levels == 1 && to.alpha.levels > 1)
        o |= (to.alpha.levels - 1) << to.alpha.shift;
    else
        o |= ConvertChannel(s, from.alpha, to.alpha);
    for (int i = 0; i < to.bytes; ++i) out[i] = BYTE(o >> (8 * i));
    return to.bytes;
}

HRESULT CopyImageToSurface(int id, IDirectDrawSurface4* surface) {
    if (!surface || BytesPerPixel(id) == 0) return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    HRESULT hr = surface->GetSurfaceDesc(&desc);
    if (hr < 0) return hr;
    const DWORD width = desc.dwWidth, height = desc.dwHeight;
    // A larger image passes and is cropped to its first width columns and height rows.
    if (ILuint(ilGetInteger(IL_IMAGE_WIDTH)) < width || ILuint(ilGetInteger(IL_IMAGE_HEIGHT)) < height)
        return DDERR_INVALIDPARAMS;

    hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    if (hr < 0) return hr;
    bool copied = true;
    const bool direct = id == PIXFMT_X8R8G8B8 || id == PIXFMT_A8R8G8B8 || id == PIXFMT_X8B8G8R8 ||
                        id == PIXFMT_A8B8G8R8;
    // IL_BGRA puts blue in the first byte, which is A8R8G8B8 read as a little-endian value.
    const ILenum order = id == PIXFMT_X8B8G8R8 || id == PIXFMT_A8B8G8R8 ? IL_RGBA : IL_BGRA;
    std::vector<BYTE> row(direct ? 0 : size_t(width) * 4);
    // A failed row ends the loop through the flag instead of a return, so that the surface is
    // still unlocked below.
    for (DWORD y = 0; y < height && copied; ++y) {
        // Rows are stepped by the pitch from Lock, which can be larger than the width in bytes.
        BYTE* dest = static_cast<BYTE*>(desc.lpSurface) + ptrdiff_t(y) * desc.lPitch;
        if (direct) {
            copied = ilCopyPixels(0, y, 0, width, 1, 1, order, IL_UNSIGNED_BYTE, dest) != 0;
            continue;
        }
        // One library call a row in A8R8G8B8 byte order, then a conversion per pixel.
        copied = ilCopyPixels(0, y, 0, width, 1, 1, IL_BGRA, IL_UNSIGNED_BYTE, row.data()) != 0;
        for (DWORD x = 0; x < width && copied; ++x) dest += ConvertPixel(&row[x * 4], PIXFMT_A8R8G8B8, dest, id);
    }
    hr = surface->Unlock(nullptr);
    if (hr < 0) return hr;
    return copied ? S_OK : E_FAIL;
}
