/*
 * Works out a shift and width from each channel mask once per image, then passes pixels one at a
 * time through a DWORD between the surface's layout and four 8-bit channels. Surface rows are
 * stepped by pitch, while the RGBA side is tightly packed. The format builders at the end fill in
 * descriptors with the masks and flags that the converters read.
 */
#include "platform/gl_pixels.h"

#include <cstring>

namespace {

struct Channel {
    int shift;
    int bits;
};

// Measures only the lowest run of ones, so a mask has to be contiguous: 0x07E0 gives shift 5 and 6
// bits. Zero must return early, as the shift loop would never end.
Channel MaskChannel(DWORD mask) {
    if (mask == 0) return {0, 0};
    int shift = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    int bits = 0;
    while (mask & 1u) {
        mask >>= 1;
        ++bits;
    }
    return {shift, bits};
}

uint8_t Expand(DWORD pixel, Channel c, uint8_t absent) {
    if (c.bits == 0) return absent;
    DWORD max = (1u << c.bits) - 1u;
    DWORD v = (pixel >> c.shift) & max;
    // Adding half of max rounds to nearest: a 5-bit 16 becomes (4080 + 15) / 31 = 132, and Reduce
    // turns 132 back into 16.
    return static_cast<uint8_t>((v * 255u + max / 2) / max);
}

DWORD Reduce(uint8_t value, Channel c) {
    if (c.bits == 0) return 0;
    DWORD max = (1u << c.bits) - 1u;
    return ((value * max + 127u) / 255u) << c.shift;
}

struct Layout {
    Channel r, g, b, a;
    DWORD bytes;
};

Layout LayoutOf(const DDPIXELFORMAT& f) {
    // Without the flag the alpha mask is ignored, so alpha gets zero bits: it reads as the
    // caller's default and writes nothing.
    DWORD alphaMask = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
    return {MaskChannel(f.dwRBitMask), MaskChannel(f.dwGBitMask), MaskChannel(f.dwBBitMask),
            MaskChannel(alphaMask), f.dwRGBBitCount / 8};
}

DWORD ReadPixel(const uint8_t* p, DWORD bytes) {
    DWORD v = 0;
    // Low byte first whatever the host's byte order, and no alignment is needed, which 3-byte
    // pixels rely on.
    for (DWORD i = 0; i < bytes; ++i) v |= DWORD(p[i]) << (8 * i);
    return v;
}

void WritePixel(uint8_t* p, DWORD bytes, DWORD v) {
    for (DWORD i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool GlPixelFormatSupported(const DDPIXELFORMAT& f) {
    if (f.dwFlags & (DDPF_ZBUFFER | DDPF_FOURCC)) return false;
    if (f.dwRGBBitCount != 16 && f.dwRGBBitCount != 24 && f.dwRGBBitCount != 32) return false;
    return (f.dwRBitMask | f.dwGBitMask | f.dwBBitMask) != 0;
}

DWORD GlBytesPerPixel(const DDPIXELFORMAT& f) { return f.dwRGBBitCount / 8; }

void GlPixelsToRgba(const DDPIXELFORMAT& format, const uint8_t* src, LONG pitch, int width, int height,
                    uint8_t* rgba) {
    Layout l = LayoutOf(format);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = src + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x, rgba += 4) {
            DWORD v = ReadPixel(row + x * l.bytes, l.bytes);
            rgba[0] = Expand(v, l.r, 0);
            rgba[1] = Expand(v, l.g, 0);
            rgba[2] = Expand(v, l.b, 0);
            rgba[3] = Expand(v, l.a, 255);
        }
    }
}

void GlPixelsFromRgba(const DDPIXELFORMAT& format, const uint8_t* rgba, int width, int height, uint8_t* dst,
                      LONG pitch) {
    Layout l = LayoutOf(format);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dst + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x, rgba += 4) {
            // Bits outside the four masks come out as zero, such as the top byte of X8R8G8B8.
            DWORD v = Reduce(rgba[0], l.r) | Reduce(rgba[1], l.g) | Reduce(rgba[2], l.b) | Reduce(rgba[3], l.a);
            WritePixel(row + x * l.bytes, l.bytes, v);
        }
    }
}

DDPIXELFORMAT GlMakeRgbFormat(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a) {
    DDPIXELFORMAT f;
    std::memset(&f, 0, sizeof f);
    f.dwSize = sizeof f;
    f.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0u);
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    f.dwRGBAlphaBitMask = a;
    return f;
}

DDPIXELFORMAT GlMakeDepthFormat(DWORD depthBits, DWORD stencilBits) {
    DDPIXELFORMAT f;
    std::memset(&f, 0, sizeof f);
    f.dwSize = sizeof f;
    f.dwFlags = DDPF_ZBUFFER | (stencilBits ? DDPF_STENCILBUFFER : 0u);
    f.dwRGBBitCount = depthBits + stencilBits;
    f.dwZBufferBitDepth = depthBits;
    f.dwStencilBitDepth = stencilBits;
    // Shifting a 32-bit value by 32 is undefined, so full-width depth gets its mask directly.
    f.dwZBitMask = depthBits >= 32 ? 0xFFFFFFFFu : (1u << depthBits) - 1u;
    // Stencil sits just above depth: 24 and 8 bits give 0x00FFFFFF and 0xFF000000.
    f.dwStencilBitMask = stencilBits ? ((1u << stencilBits) - 1u) << depthBits : 0u;
    return f;
}

DDPIXELFORMAT GlDisplayFormat(DWORD bits) {
    switch (bits) {
        case 16: return GlMakeRgbFormat(16, 0xF800, 0x07E0, 0x001F, 0);
        case 24: return GlMakeRgbFormat(24, 0xFF0000, 0xFF00, 0xFF, 0);
        case 32: return GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0);
        default: return GlMakeRgbFormat(bits, 0, 0, 0, 0);
    }
}
