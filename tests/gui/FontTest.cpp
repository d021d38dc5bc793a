// Fonts: reading the metrics file, text widths and placement, the glyph quads, and a line of the
// generated menu font drawn headless and checked by pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "GuiFrame.h"
#include "Lum/lufont.h"

namespace {

// Metrics where every character has a 16 x 32 texel box at a place of its own in a 256 x 256
// texture, '@' 16 x 20, '.' 8 wide, spacing 1 texel.
std::vector<float> TestMetrics() {
    // 96 glyphs of 7 floats each, for the characters 32 to 127, and one last float for the
    // spacing: 96 * 7 + 1 = 673.
    std::vector<float> floats(673, 0.0f);
    for (int i = 0; i < 96; ++i) {
        // Sixteen boxes to a row. 'A' is entry 65 - 32 = 33, so column 1 and row 2: u = 16 / 256 =
        // 0.0625 and v = 64 / 256 = 0.25.
        const float u = float(i % 16) * 16.0f / 256.0f, v = float(i / 16) * 32.0f / 256.0f;
        // A record starts with uMin, vMin, uMax, vMax. The other three floats stay zero.
        float* g = &floats[size_t(i) * 7];
        g[0] = u;
        g[1] = v;
        g[2] = u + 16.0f / 256.0f;
        g[3] = v + 32.0f / 256.0f;
    }
    // The at sign gets a height unlike the other glyphs, because the text height is taken from it.
    // With 32 everywhere a test could not tell which glyph was measured.
    floats[size_t('@' - 32) * 7 + 3] = floats[size_t('@' - 32) * 7 + 1] + 20.0f / 256.0f;
    floats[size_t('.' - 32) * 7 + 2] = floats[size_t('.' - 32) * 7 + 0] + 8.0f / 256.0f;
    floats[672] = 1.0f / 256.0f;
    return floats;
}

// Gives each test a temporary folder as the executable folder, holding the metrics file the test
// writes, and a white texture to go with it. The metrics must be written before a font is loaded,
// since SetUp leaves the folder without any.
class Fonts : public GuiFrame {
protected:
    void SetUp() override {
        GuiFrame::SetUp();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/gui_fonts_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(system(("mkdir -p " + dir + "/resources/menu").c_str()), 0);
        host.exeDir = dir;
        // The size must match the 256 that TestMetrics divides by: a glyph's pixel width is its u
        // range times the texture width, so another size would change every expected number.
        Load("menu\\test.dds", 256, 256, [](int, int, int) { return 0xFFFFFFFFu; });
    }
    void TearDown() override { system(("rm -rf " + dir).c_str()); }

    // Replaces the whole file on each call, so a test can write several sizes in turn. The stream
    // closes on return, which puts the bytes on disk before the next Load.
    void WriteMetrics(const void* data, size_t size) {
        std::ofstream out(dir + "/resources/menu/test.dds.sz", std::ios::binary);
        out.write(static_cast<const char*>(data), std::streamsize(size));
    }
    void WriteTestMetrics() {
        const std::vector<float> floats = TestMetrics();
        WriteMetrics(floats.data(), floats.size() * sizeof(float));
    }

    std::string dir;
};

TEST_F(Fonts, LoadsTheMetricsAndRefusesFilesTooShortForThem) {
    WriteTestMetrics();
    LUFont font("menu\\test.dds", "menu\\test.dds.sz", 1.0f, 1.0f);
    // S_FALSE is a success code, so callers that accept either source test for Load() >= 0 instead
    // of comparing with S_OK.
    EXPECT_EQ(font.Load(), S_FALSE) << "a loose file";
    EXPECT_FLOAT_EQ(font.Glyph('A').uMin, float(('A' - 32) % 16) * 16.0f / 256.0f);
    EXPECT_FLOAT_EQ(font.Glyph('A').vMax, float(('A' - 32) / 16 + 1) * 32.0f / 256.0f);
    EXPECT_FLOAT_EQ(font.GetSpacing(), 1.0f / 256.0f);

    // The metrics are the first 2692 bytes; what follows them is not read.
    const std::vector<float> floats = TestMetrics();
    // 673 floats of 4 bytes make 2692, so 2691 is one byte short and 28 is a single glyph record.
    const struct {
        size_t size;
        bool loads;
    } cases[] = {{0, false}, {28, false}, {2691, false}, {2692, true}, {2693, true}, {4096, true}};
    for (const auto& c : cases) {
        // Bytes past the metrics are 0xEE, so a loader that took its values from the tail of a
        // longer file would give wrong numbers below.
        std::vector<uint8_t> bytes(c.size, 0xEE);
        const auto* metrics = reinterpret_cast<const uint8_t*>(floats.data());
        std::copy(metrics, metrics + std::min(c.size, floats.size() * sizeof(float)), bytes.begin());
        WriteMetrics(bytes.data(), bytes.size());
        LUFont other("menu\\test.dds", "menu\\test.dds.sz", 1.0f, 1.0f);
        EXPECT_EQ(other.Load(), c.loads ? S_FALSE : E_FAIL) << c.size;
        if (c.loads) {
            // '~' is entry 94 of 0 to 95, so this and the spacing check that the end of the table
            // was read, not just its start.
            EXPECT_FLOAT_EQ(other.Glyph('~').uMax, floats[size_t('~' - 32) * 7 + 2]) << c.size;
            EXPECT_FLOAT_EQ(other.GetSpacing(), 1.0f / 256.0f) << c.size;
        }
    }
    LUFont missing("menu\\test.dds", "menu\\none.dds.sz", 1.0f, 1.0f);
    EXPECT_EQ(missing.Load(), E_FAIL);
}

TEST_F(Fonts, WidthsAndHeightFollowTheBoxesAndTheScale) {
    WriteTestMetrics();
    LUFont font("menu\\test.dds", "menu\\test.dds.sz", 0.5f, 2.0f);
    ASSERT_GE(font.Load(), 0);
    // Per glyph: 16 x 0.5 = 8 px wide, spacing 0.5 px, advance 8 - 1 - 1 = 6.
    EXPECT_FLOAT_EQ(font.GetTextWidth(""), 0.0f);
    EXPECT_FLOAT_EQ(font.GetTextWidth("AB"), 12.0f);
    // The dot is 8 * 0.5 = 4 px wide and loses the same 2 px as the wide glyphs: 1 px fixed and
    // twice the spacing of 0.5.
    EXPECT_FLOAT_EQ(font.GetTextWidth("."), 4.0f - 2.0f);
    // The at sign's 20 texels times the vertical scale of 2, whatever the text says.
    EXPECT_FLOAT_EQ(font.GetTextHeight("anything"), 40.0f);
    // Bytes the font has no glyph for are measured and drawn as '?'.
    EXPECT_FLOAT_EQ(font.GetTextWidth("\x01\xE9"), 12.0f);
    // Comparing addresses proves that the very same record is returned, not one that happens to
    // hold equal values.
    EXPECT_EQ(&font.Glyph('\xE9'), &font.Glyph('?'));
    EXPECT_EQ(&font.Glyph('\x80'), &font.Glyph('?'));
    EXPECT_EQ(&font.Glyph('\x1F'), &font.Glyph('?'));
    // The first and the last entries are their own: ' ' at the texture's corner, DEL at entry 95.
    EXPECT_FLOAT_EQ(font.Glyph(' ').uMin, 0.0f);
    EXPECT_FLOAT_EQ(font.Glyph(' ').vMin, 0.0f);
    // DEL is entry 127 - 32 = 95, which is column 15 of row 5.
    EXPECT_FLOAT_EQ(font.Glyph('\x7F').uMin, 15.0f * 16.0f / 256.0f);
    EXPECT_FLOAT_EQ(font.Glyph('\x7F').vMin, 5.0f * 32.0f / 256.0f);
}

TEST_F(Fonts, GlyphQuadsSitHalfAPixelUpAndLeftOfThePen) {
    WriteTestMetrics();
    LUFont font("menu\\test.dds", "menu\\test.dds.sz", 1.0f, 1.0f);
    ASSERT_GE(font.Load(), 0);
    std::vector<D3DTLVERTEX> v(LUFont::kMaxChars * 6);
    // Six vertices per glyph, two triangles, so two characters return 12.
    ASSERT_EQ(font.BuildVertices(10.0f, 20.0f, "AB", 0, 0x80FF0000u, v.data()), 12u);
    const LUGlyph& a = font.Glyph('A');
    // Pen 10 moves left by the spacing (1 px): quad x 9 - 0.5 to 9 + 16 - 0.5.
    const float want[6][4] = {{8.5f, 51.5f, a.uMin, a.vMax}, {8.5f, 19.5f, a.uMin, a.vMin},
                              {24.5f, 51.5f, a.uMax, a.vMax}, {24.5f, 19.5f, a.uMax, a.vMin},
                              {24.5f, 51.5f, a.uMax, a.vMax}, {8.5f, 19.5f, a.uMin, a.vMin}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[size_t(i)].sx, want[i][0]) << i;
        EXPECT_FLOAT_EQ(v[size_t(i)].sy, want[i][1]) << i;
        EXPECT_FLOAT_EQ(v[size_t(i)].tu, want[i][2]) << i;
        EXPECT_FLOAT_EQ(v[size_t(i)].tv, want[i][3]) << i;
        EXPECT_FLOAT_EQ(v[size_t(i)].sz, 0.99f);
        EXPECT_FLOAT_EQ(v[size_t(i)].rhw, 0.5f);
        EXPECT_EQ(v[size_t(i)].color, 0x80FF0000u);
        EXPECT_EQ(v[size_t(i)].specular, 0u);
    }
    // The next glyph starts one advance (16 - 1 - 2 = 13) further on.
    EXPECT_FLOAT_EQ(v[7].sx, 8.5f + 13.0f);

    // Alignment: width of "AB" is 26, the at sign 20 high.
    struct Case {
        // Flag 0x1 centres the text by moving it left by half of 26, 0x2 right-aligns it by the
        // full 26, and with both set centring wins. Flag 0x10 moves it up by half the height, 10
        // px.
        uint32_t flags;
        float left, top;
    } cases[] = {{0x1, 8.5f - 13.0f, 19.5f}, {0x2, 8.5f - 26.0f, 19.5f}, {0x3, 8.5f - 13.0f, 19.5f},
                 {0x10, 8.5f, 9.5f}, {0x11, 8.5f - 13.0f, 9.5f}};
    for (const Case& c : cases) {
        font.BuildVertices(10.0f, 20.0f, "AB", c.flags, 0, v.data());
        EXPECT_FLOAT_EQ(v[1].sx, c.left) << c.flags;
        EXPECT_FLOAT_EQ(v[1].sy, c.top) << c.flags;
    }
}

TEST_F(Fonts, LongTextsEndInThreeDotsAtTheLimit) {
    WriteTestMetrics();
    LUFont font("menu\\test.dds", "menu\\test.dds.sz", 1.0f, 1.0f);
    ASSERT_GE(font.Load(), 0);
    std::vector<D3DTLVERTEX> v(LUFont::kMaxChars * 6);
    const float dotU = font.Glyph('.').uMin, aU = font.Glyph('A').uMin;
    // At most 150 glyphs are built, and places 147 to 149 hold dots whenever the text reaches
    // them. So 148 characters show one dot and 150 show three, although neither is longer than the
    // limit.
    struct Case {
        size_t length;
        uint32_t vertices;
        size_t dots;
    } cases[] = {{147, 882, 0}, {148, 888, 1}, {150, 900, 3}, {200, 900, 3}};
    for (const Case& c : cases) {
        const std::string text(c.length, 'A');
        ASSERT_EQ(font.BuildVertices(0, 0, text.c_str(), 0, 0, v.data()), c.vertices) << c.length;
        size_t dots = 0;
        for (uint32_t g = 0; g < c.vertices / 6; ++g) {
            // The first vertex carries uMin, which tells the glyphs apart: 'A' is in column 1 and
            // '.' in column 14.
            const float u = v[g * 6].tu;
            EXPECT_TRUE(u == dotU || (u == aU && g < 147)) << c.length << " glyph " << g;
            dots += u == dotU;
        }
        EXPECT_EQ(dots, c.dots) << c.length;
    }
    EXPECT_EQ(font.BuildVertices(0, 0, "", 0, 0, v.data()), 0u);
}

// Columns and rows of the frame that hold any lit pixel: the ink's bounding box.
struct Ink {
    // The box starts inside out, so the first lit pixel sets all four sides. An empty frame keeps
    // count at 0 and right below left. All four bounds are inclusive.
    int left = GuiFrame::kSize, top = GuiFrame::kSize, right = -1, bottom = -1, count = 0;
};

// Uses the font sheet and metrics produced by the build. The sheet is read from the build tree and
// registered under the name the font asks for, while the metrics are found through the executable
// folder.
class GeneratedFont : public GuiFrame {
protected:
    void SetUp() override {
        GuiFrame::SetUp();
        std::ifstream in(std::string(BRINEWAR_BINARY_DIR) + "/resources_src/menu/font.dds", std::ios::binary);
        ASSERT_TRUE(in) << "the generated font sheet";
        const std::vector<uint8_t> dds((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_NE(textures.LoadTexture("menu\\font.dds", dds.data(), DWORD(dds.size()), 200, 0, 0), nullptr);
        host.exeDir = std::string(BRINEWAR_BINARY_DIR) + "/bin";
    }

    // Looks at the red channel alone, so it finds red or white text on the black background. Edge
    // pixels of half brightness or less do not count.
    Ink InkOf() const {
        Ink ink;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (At(x, y)[0] > 128) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                    ++ink.count;
                }
        return ink;
    }
};

TEST_F(GeneratedFont, ALineOfTheMenuFontLandsWhereItsMetricsSay) {
    LUFont font("menu\\font.dds", "menu\\font.dds.sz", 1.0f, 1.0f);
    ASSERT_GE(font.Load(), 0) << "from the resources archive";
    const float width = font.GetTextWidth("HIT");
    const float height = font.GetTextHeight("HIT");
    // Bounds the width so that a line centred on 64 stays inside the 128 pixel frame: at 100 px it
    // would reach from 14 to 114. Clipped ink would spoil the box checks below.
    ASSERT_GT(width, 10.0f);
    ASSERT_LT(width, 100.0f);
    Frame([&](IDirect3DDevice3* d) { EXPECT_EQ(font.DrawText(d, 64.0f, 64.0f, "HIT", 0x11, 0xFFFF0000u), S_OK); });
    const Ink ink = InkOf();
    ASSERT_GT(ink.count, 30) << "text was drawn";
    // Red text: the colour multiplies the white glyphs.
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x) EXPECT_LT(At(x, y)[1], 40) << x << "," << y;
    // Centred on (64, 64) both ways, inside the measured box.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 64.0, 3.0);
    EXPECT_GE(ink.left, int(64.0f - width / 2.0f) - 3);
    EXPECT_LE(ink.right, int(64.0f + width / 2.0f) + 3);
    EXPECT_GE(ink.top, int(64.0f - height / 2.0f) - 1);
    EXPECT_LE(ink.bottom, int(64.0f + height / 2.0f) + 1);

    // Scaled to 0.8: smaller ink, and the font's own scale is back at 1 afterwards.
    Frame([&](IDirect3DDevice3* d) { font.DrawTextScaled(0.8f, 0.8f, d, 64.0f, 64.0f, "HIT", 0x11, 0xFFFF0000u); });
    const Ink small = InkOf();
    // Both bounds are inclusive, hence the + 1 to get a size. The tolerance of 3 px allows for
    // edge pixels that cross the brightness threshold at one scale and not at the other.
    EXPECT_NEAR(double(small.right - small.left + 1), 0.8 * (ink.right - ink.left + 1), 3.0);
    EXPECT_NEAR(double(small.bottom - small.top + 1), 0.8 * (ink.bottom - ink.top + 1), 3.0);
    EXPECT_FLOAT_EQ(font.GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(font.GetScaleY(), 1.0f);
    // The width is measured with the font's scale, so a scale left at 0.8 would show up here too.
    EXPECT_FLOAT_EQ(font.GetTextWidth("HIT"), width);

    // Nothing to draw: the frame stays empty.
    Frame([&](IDirect3DDevice3* d) { EXPECT_EQ(font.DrawText(d, 64.0f, 64.0f, "", 0, 0xFFFF0000u), S_OK); });
    EXPECT_EQ(InkOf().count, 0);
}

}  // namespace
