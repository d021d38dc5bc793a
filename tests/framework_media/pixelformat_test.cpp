// Pixel format classification, channel layouts and single-pixel conversion.
#include <gtest/gtest.h>

#include <string>

#include "ImageFixtures.h"
#include "framework/PixelFormat.h"

namespace {

using fixtures::PixelFormat;

// Ids 1 to 11 stand for the known formats and 0 for anything else. With DDPF_ALPHAPIXELS set, the
// alpha mask has to match as well as the colour masks; row 5 shows that DDPF_RGB is not needed
// beside it.
TEST(PixelFormat, Classify) {
    const DWORD A = DDPF_ALPHAPIXELS, RGB = DDPF_RGB;
    struct Case {
        DDPIXELFORMAT format;
        int id;
    };
    const Case cases[] = {
        {PixelFormat(A | RGB, 16, 0x0F00, 0x00F0, 0x000F, 0xF000), 1},
        {PixelFormat(RGB, 16, 0xF800, 0x07E0, 0x001F, 0), 2},
        {PixelFormat(RGB, 16, 0x001F, 0x07E0, 0xF800, 0), 3},
        {PixelFormat(RGB, 16, 0x7C00, 0x03E0, 0x001F, 0x8000), 4},  // without the flag the alpha mask is ignored
        {PixelFormat(A, 16, 0x7C00, 0x03E0, 0x001F, 0x8000), 5},
        {PixelFormat(RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0), 6},
        {PixelFormat(RGB, 24, 0xFF, 0xFF00, 0xFF0000, 0), 7},
        {PixelFormat(RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 8},
        {PixelFormat(RGB, 32, 0xFF, 0xFF00, 0xFF0000, 0), 9},
        {PixelFormat(A, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), 10},
        {PixelFormat(A, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000), 11},
        {PixelFormat(RGB, 32, 0xF800, 0x07E0, 0x001F, 0), 0},               // R5G6B5 masks at 32 bits
        {PixelFormat(A, 16, 0xF800, 0x07E0, 0x001F, 0), 0},                // flag set: only the alpha rules
        {PixelFormat(A, 32, 0xFF0000, 0xFF00, 0xFF, 0x0F000000), 0},       // another alpha mask
        {PixelFormat(A, 16, 0, 0, 0, 0), 0},                               // flag, no masks
        {PixelFormat(A, 8, 0xE0, 0x1C, 0x03, 0), 0},                       // flag, below 16 bits
        {PixelFormat(RGB, 16, 0, 0, 0, 0xFFFF), 0},                        // no colour masks
        {PixelFormat(RGB, 8, 0xE0, 0x1C, 0x03, 0), 0},
        {PixelFormat(0, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0), 0},            // 10-bit channels
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyPixelFormat(&c.format), c.id)
            << std::hex << c.format.dwFlags << " " << c.format.dwRGBBitCount << " " << c.format.dwRBitMask;
    }
    // A null format is accepted and counts as unknown.
    EXPECT_EQ(ClassifyPixelFormat(nullptr), 0);
}

// A channel is described by the shift to its lowest bit and by its number of levels, 2 to the
// power of its bits: green in R5G6B5 has 6 bits above 5 of blue, so shift 5 and 64 levels. A
// format without alpha reports shift 32 and 1 level.
TEST(PixelFormat, LayoutsNamesAndSizes) {
    struct Case {
        int id;
        const char* name;
        int bytes;
        DWORD alphaShift, alphaLevels, greenShift, greenLevels;
    };
    const Case cases[] = {
        {1, "A4R4G4B4", 2, 12, 16, 4, 16}, {2, "R5G6B5", 2, 32, 1, 5, 64},  {5, "A1R5G5B5", 2, 15, 2, 5, 32},
        {7, "B8G8R8", 3, 32, 1, 8, 256},   {11, "A8B8G8R8", 4, 24, 256, 8, 256},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_TRUE(PixelFormatName(name, c.id));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(BytesPerPixel(c.id), c.bytes);
        DWORD shift, levels;
        GetAlphaLayout(c.id, shift, levels);
        EXPECT_EQ(shift, c.alphaShift);
        EXPECT_EQ(levels, c.alphaLevels);
        GetGreenLayout(c.id, shift, levels);
        EXPECT_EQ(shift, c.greenShift);
        EXPECT_EQ(levels, c.greenLevels);
    }
    // Id 3 has the colours of R5G6B5 in reverse order: red at bit 0, blue at bit 11.
    DWORD shift, levels;
    GetRedLayout(3, shift, levels);
    EXPECT_EQ(shift, 0u);
    GetBlueLayout(3, shift, levels);
    EXPECT_EQ(shift, 11u);
    // These ids lie outside 1 to 11. The name must stay untouched, and each layout query still
    // writes its outputs, giving the same 32 and 1 as an absent channel.
    for (int id : {0, 12, -1}) {
        std::string name = "kept";
        EXPECT_FALSE(PixelFormatName(name, id));
        EXPECT_EQ(name, "kept");
        EXPECT_EQ(BytesPerPixel(id), 0);
        GetRedLayout(id, shift, levels);
        EXPECT_EQ(shift, 32u);
        EXPECT_EQ(levels, 1u);
    }
}

TEST(PixelFormat, ConvertPixel) {
    struct Case {
        DWORD source;
        int from, to;
        DWORD expected;
        int bytes;
    };
    // 0x80FF8040 is alpha 0x80, red 0xFF, green 0x80, blue 0x40. Narrower channels keep the top
    // bits: for A1R5G5B5 that is 1, 255 >> 3 = 31, 128 >> 3 = 16 and 64 >> 3 = 8. Widening shifts
    // back up with zeroes below, so 31 becomes 248, not 255.
    const Case cases[] = {
        {0x80FF8040, 10, 5, (1u << 15) | (31u << 10) | (16u << 5) | 8u, 2},
        {0x80FF8040, 10, 1, 0x8F84, 2},
        {0x80FF8040, 10, 2, (31u << 11) | (32u << 5) | 8u, 2},
        {0x80FF8040, 10, 11, 0x804080FF, 4},
        {0x80FF8040, 10, 6, 0xFF8040, 3},
        {0x80FF8040, 10, 8, 0xFF8040, 4},                 // alpha dropped
        {0x7C00, 4, 10, 0xFFF80000, 4},                   // 5-bit 31 becomes 248; no source alpha: opaque
        {0x1F, 3, 5, 0x8000 | (31u << 10), 2},            // B5G6R5 red to A1R5G5B5, opaque
        {0x12345678, 10, 10, 0x12345678, 4},              // equal ids copy
        {0xABCD, 2, 2, 0xABCD, 2},
    };
    for (const Case& c : cases) {
        // Pixels are passed as bytes in memory order, lowest byte first, whatever the byte order
        // of the machine.
        BYTE in[4] = {BYTE(c.source), BYTE(c.source >> 8), BYTE(c.source >> 16), BYTE(c.source >> 24)};
        // The filler shows how far the conversion writes: after a 2-byte result, `out[2]` and
        // `out[3]` must still be 0xEE.
        BYTE out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        ASSERT_EQ(ConvertPixel(in, c.from, out, c.to), c.bytes) << c.from << " -> " << c.to;
        DWORD got = 0;
        for (int i = 0; i < c.bytes; ++i) got |= DWORD(out[i]) << (8 * i);
        EXPECT_EQ(got, c.expected) << std::hex << c.source << " " << std::dec << c.from << " -> " << c.to;
        for (int i = c.bytes; i < 4; ++i) EXPECT_EQ(out[i], 0xEE) << "byte " << i << " written";
    }
    // An unknown target format gives 0 bytes and leaves the output alone.
    BYTE in[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9};
    EXPECT_EQ(ConvertPixel(in, 10, out, 0), 0);
    EXPECT_EQ(ConvertPixel(in, 10, out, 42), 0);
    EXPECT_EQ(out[0], 9);
}

}  // namespace
