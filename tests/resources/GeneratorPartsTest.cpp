// The generator's DDS writer and font sheets, on small pictures made here: what DevIL reads back
// from the writer, what the header check refuses, and the glyph boxes the game's text layout needs.
#include <IL/il.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tools/resgen/FontSheet.h"
#include "tools/resgen/TextureDds.h"

namespace {

using resgen::DdsInfo;
using resgen::Rgba;
using resgen::TextureImage;

// Each 4x2 quadrant has its own colour, so a flipped or mirrored picture or swapped channels show
// up at the corners. The alphas 1, 0.5 and 0 test that channel at both ends and in between.
TextureImage Quadrants() {
    TextureImage img(8, 4);
    img.Shade([](float x, float y) {
        return x < 4 ? (y < 2 ? Rgba{1, 0, 0, 1} : Rgba{0, 1, 0, 0.5f}) : (y < 2 ? Rgba{0, 0, 1, 1} : Rgba{1, 1, 1, 0});
    });
    return img;
}

TEST(DdsWriter, DevilReadsPixelsBackTopRowFirstWithAlpha) {
    // With a mip chain in the file, the image read back must still be the full 8x4 level.
    for (bool mips : {false, true}) {
        std::vector<uint8_t> file = resgen::EncodeDds(Quadrants(), mips);
        ilInit();
        // The origin has to be set before ilLoadL, so that row 0 of the data is the top row
        // whatever order the file uses.
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        ILuint id;
        ilGenImages(1, &id);
        ilBindImage(id);
        ASSERT_TRUE(ilLoadL(IL_DDS, file.data(), static_cast<ILuint>(file.size()))) << mips;
        // px counts on this layout of four bytes a pixel: pixel (7, 3) starts at (3 * 8 + 7) * 4 =
        // 124, the last four of 128 bytes.
        ASSERT_TRUE(ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE));
        EXPECT_EQ(ilGetInteger(IL_IMAGE_WIDTH), 8);
        EXPECT_EQ(ilGetInteger(IL_IMAGE_HEIGHT), 4);
        const ILubyte* p = ilGetData();
        auto px = [&](int x, int y) { return p + (y * 8 + x) * 4; };
        EXPECT_EQ(std::vector<int>(px(0, 0), px(0, 0) + 4), (std::vector<int>{255, 0, 0, 255}));
        EXPECT_EQ(std::vector<int>(px(7, 0), px(7, 0) + 4), (std::vector<int>{0, 0, 255, 255}));
        // Half alpha is 127.5 on the byte scale and is expected rounded up to 128.
        EXPECT_EQ(std::vector<int>(px(0, 3), px(0, 3) + 4), (std::vector<int>{0, 255, 0, 128}));
        EXPECT_EQ(px(7, 3)[3], 0);
        // p points into DevIL's own image memory, so the image is deleted only after the last
        // pixel is read.
        ilDeleteImages(1, &id);
    }
}

TEST(DdsWriter, MipChainHalvesToOnePixel) {
    DdsInfo info;
    std::string error;
    std::vector<uint8_t> file = resgen::EncodeDds(TextureImage(16, 4, {0.5f, 0.5f, 0.5f, 1}), true);
    ASSERT_TRUE(resgen::ReadDdsInfo(file, info, error)) << error;
    EXPECT_EQ(info.mipLevels, 5);  // 16x4, 8x2, 4x1, 2x1, 1x1
    // The magic and header take 4 + 124 bytes, then 87 pixels at 4 bytes each follow: 476 in all.
    EXPECT_EQ(file.size(), 128u + 4 * (64 + 16 + 4 + 2 + 1));
    EXPECT_TRUE(info.alpha);
}

TEST(DdsWriter, HeaderCheckRefusesBrokenFiles) {
    // Every case starts from a fresh copy of this valid file, so a refusal comes from that case's
    // change alone.
    const std::vector<uint8_t> good = resgen::EncodeDds(Quadrants(), false);
    struct Case {
        const char* what;
        size_t offset;     // byte to overwrite, or good.size() to cut the last byte
        uint8_t value;
    } cases[] = {
        {"magic", 0, 'X'},
        {"header size", 4, 100},
        {"compressed format", 84, 'D'},
        {"16-bit pixels", 88, 16},
        {"mip count beyond the chain", 28, 9},
        {"truncated data", good.size(), 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        if (c.offset == good.size()) file.pop_back();
        else file[c.offset] = c.value;
        // The header's flags fill bytes 8 to 11, low byte first, so 0x02 in byte 10 is 0x20000.
        // The 8x4 picture allows four levels, and nine must be refused.
        if (c.offset == 28) file[10] |= 0x02;  // the mip-count flag (0x20000), so the count is read
        DdsInfo info;
        std::string error;
        EXPECT_FALSE(resgen::ReadDdsInfo(file, info, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(FontSheet, BoxesGiveTheGlyphAdvanceAndOneHeight) {
    resgen::FontSheet sheet("DejaVuSans-Bold.ttf", 18);
    ASSERT_TRUE(sheet.Ok());
    std::vector<uint8_t> metrics = sheet.Metrics();
    ASSERT_EQ(metrics.size(), 2692u);
    std::vector<resgen::GlyphBox> boxes;
    float spacing = 0;
    ASSERT_TRUE(resgen::FontSheet::ParseMetrics(metrics, boxes, spacing));
    const int w = sheet.Sheet().Width();
    // Boxes start at the blank, so character c is at c - 32 and DEL at 95. Box edges and spacing
    // are fractions of the sheet width; a box 20 pixels wide with a spacing of 2 advances 20 - 1 -
    // 4 = 15.
    auto advance = [&](char c) {
        const resgen::GlyphBox& b = boxes[static_cast<size_t>(c - 32)];
        return (b.u1 - b.u0) * w - 1 - 2 * spacing * w;
    };
    // Proportional: 'W' wider than 'i', and DEL advances like the blank.
    EXPECT_GT(advance('W'), advance('i'));
    EXPECT_NEAR(advance(127), advance(' '), 1e-3);
    EXPECT_GT(advance(' '), 0);
    for (const resgen::GlyphBox& b : boxes) EXPECT_FLOAT_EQ(b.v1 - b.v0, boxes['@' - 32].v1 - boxes['@' - 32].v0);
    // Boxes never overlap: each glyph's pixels are its own.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const auto &a = boxes[i], &b = boxes[j];
            // One separating axis is enough, and boxes that merely share an edge count as apart.
            bool apart = a.u1 <= b.u0 || b.u1 <= a.u0 || a.v1 <= b.v0 || b.v1 <= a.v0;
            EXPECT_TRUE(apart) << i + 32 << " and " << j + 32;
        }
    // Metrics one byte short must be refused, not parsed in part.
    std::vector<uint8_t> cut(metrics.begin(), metrics.end() - 1);
    EXPECT_FALSE(resgen::FontSheet::ParseMetrics(cut, boxes, spacing));
}

}  // namespace
