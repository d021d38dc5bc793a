// Skin shapes: their vertex tables, and their frames drawn headless from small generated
// textures and checked by pixels.
#include <gtest/gtest.h>

#include "GuiFrame.h"
#include "Lum/lumshapesimple.h"
#include "Lum/lumshapesimplelinerect.h"
#include "Lum/lumshapesimplewithstates.h"
#include "Lum/lumshapewithfixedborders.h"
#include "Lum/lumshapewithfixedborders2side.h"
#include "Lum/lumshapewithfixedborders2sidetruncated.h"
#include "Lum/lumshapewithfixedborders4side.h"

namespace {

using Shapes = GuiFrame;

// Checks, inside a scene and right after a draw, that the shape switched alpha blending off again
// and set texture addressing to wrap, so that its settings do not leak into the next draw.
void ExpectStateLeftClean(IDirect3DDevice3* device) {
    // Both start at values the checks reject, so a query that fails to write its result fails the
    // test.
    DWORD blend = TRUE, address = 0;
    device->GetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, &blend);
    device->GetTextureStageState(0, D3DTSS_ADDRESS, &address);
    EXPECT_EQ(blend, DWORD(FALSE));
    EXPECT_EQ(address, DWORD(D3DTADDRESS_WRAP));
}

TEST_F(Shapes, SimpleShapeStretchesItsTextureTintedAndMoved) {
    Load("menu\\white.dds", 8, 8, [](int, int, int) { return 0xFFFFFFFFu; });
    LUMShapeSimple shape(RECT{10, 20, 50, 40}, "menu\\white.dds", 0xFF00FF00u);
    EXPECT_EQ(shape.GetKind(), 1);
    ASSERT_EQ(shape.Create(nullptr), S_OK);
    Frame([&](IDirect3DDevice3* d) {
        d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
        // Clamp is set on purpose: the wrap mode expected after the draw can then only come from
        // the shape itself.
        d->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
        EXPECT_EQ(shape.Draw(d, 5, -10, true), S_OK);
        ExpectStateLeftClean(d);
    });
    // The offset moves the rectangle to x 15 to 55 and y 10 to 30. Left and top are inside and
    // right and bottom are outside, so 54, 29 is the last pixel lit. White texels times the tint
    // give pure green.
    EXPECT_TRUE(Is(15, 10, 0, 255, 0));
    EXPECT_TRUE(Is(54, 29, 0, 255, 0));
    EXPECT_TRUE(Is(14, 10, 0, 0, 0));
    EXPECT_TRUE(Is(55, 10, 0, 0, 0));
    EXPECT_TRUE(Is(15, 30, 0, 0, 0));
    // The stored vertices do not move with the offset.
    EXPECT_EQ(shape.Vertices()[0].sx, 10.0f);
    EXPECT_EQ(shape.Vertices()[0].sy, 40.0f);

    // The new colour shows at the next Draw, without another Create.
    shape.SetColor(0xFFFF0000u);
    Frame([&](IDirect3DDevice3* d) { shape.Draw(d, 0, 0, true); });
    EXPECT_TRUE(Is(30, 30, 255, 0, 0));
}

TEST_F(Shapes, SimpleShapeWithoutItsTextureDrawsNothing) {
    Load("menu\\white.dds", 8, 8, [](int, int, int) { return 0xFFFFFFFFu; });
    LUMShapeSimple bound(RECT{0, 0, 10, 10}, "menu\\white.dds", 0xFFFFFFFFu);
    // This shape and the missing one cover the same area, so a single black pixel at 40, 40 clears
    // both of them.
    LUMShapeSimple unnamed(RECT{20, 20, 60, 60}, "", 0xFFFFFFFFu);
    LUMShapeSimple missing(RECT{20, 20, 60, 60}, "menu\\nothere.dds", 0xFFFFFFFFu);
    bound.Create(nullptr);
    unnamed.Create(nullptr);
    missing.Create(nullptr);
    Frame([&](IDirect3DDevice3* d) {
        bound.Draw(d, 0, 0, true);  // leaves its texture bound for the next draws
        EXPECT_EQ(unnamed.Draw(d, 0, 0, true), S_OK);
        EXPECT_EQ(missing.Draw(d, 0, 0, true), S_OK);
    });
    // Shows that the first shape did draw, so there was a white texture bound that the other two
    // could have picked up.
    EXPECT_TRUE(Is(5, 5, 255, 255, 255));
    EXPECT_TRUE(Is(40, 40, 0, 0, 0));
}

TEST_F(Shapes, StateStripShowsTheChosenRow) {
    // Four rows of 4 texels: red, green, blue, white.
    const uint32_t rows[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    Load("menu\\button.dds", 8, 16, [&](int, int y, int) { return rows[y / 4]; });
    LUMShapeSimpleWithStates shape(RECT{10, 10, 90, 50}, "menu\\button.dds", 4);
    EXPECT_EQ(shape.GetKind(), 3);
    shape.Create(nullptr);
    shape.SetState(2);
    Frame([&](IDirect3DDevice3* d) { shape.Draw(d, 0, 0, true); });
    // State 2 of 4 spans v from 2 / 4 to 3 / 4. Vertices 1 and 2 are the top corners, 0 and 3 the
    // bottom ones.
    EXPECT_FLOAT_EQ(shape.Vertices()[1].tv, 0.5f);
    EXPECT_FLOAT_EQ(shape.Vertices()[2].tv, 0.5f);
    EXPECT_FLOAT_EQ(shape.Vertices()[0].tv, 0.75f);
    EXPECT_FLOAT_EQ(shape.Vertices()[3].tv, 0.75f);
    EXPECT_TRUE(Is(50, 30, 0, 0, 255));
    // One texel covers 10 px here, so this pixel lies less than half a texel below the green row.
    // Texture filtering may blend some of it in, hence the wider tolerance.
    EXPECT_TRUE(Is(12, 14, 0, 0, 255, 60));
    // The state may change after Create: the next Draw shows the other row.
    shape.SetState(0);
    Frame([&](IDirect3DDevice3* d) { shape.Draw(d, 0, 0, true); });
    EXPECT_TRUE(Is(50, 30, 255, 0, 0));
}

TEST_F(Shapes, LineRectangleDrawsOneOrTwoOutlinesInItsColour) {
    LUMShapeSimpleLineRect shape(RECT{20, 20, 60, 60}, "");
    EXPECT_EQ(shape.GetKind(), 2);
    shape.Create(nullptr);
    shape.SetColor(0xFFFFFF00u);
    Frame([&](IDirect3DDevice3* d) {
        EXPECT_EQ(shape.Draw(d, 0, 0, true), S_OK);
        ExpectStateLeftClean(d);
    });
    EXPECT_TRUE(Is(20, 40, 255, 255, 0));
    EXPECT_TRUE(Is(40, 20, 255, 255, 0));
    // Two pixels inside the left line is where the second outline would run, so this proves that
    // it is off by default.
    EXPECT_TRUE(Is(22, 40, 0, 0, 0));
    EXPECT_TRUE(Is(40, 40, 0, 0, 0));
    shape.SetDouble(true);
    Frame([&](IDirect3DDevice3* d) { shape.Draw(d, 10, 0, true); });
    // Moved right by 10, the outer left line is at 30 and the inner one, 2 px further in, at 32.
    // On the right the inner line is at 60 - 2 + 10 = 68.
    EXPECT_TRUE(Is(30, 40, 255, 255, 0));
    EXPECT_TRUE(Is(32, 40, 255, 255, 0));
    EXPECT_TRUE(Is(50, 22, 255, 255, 0));
    EXPECT_TRUE(Is(68, 40, 255, 255, 0));
    EXPECT_TRUE(Is(20, 40, 0, 0, 0));
    // The inner outline's vertices begin at index 8, with its bottom-left corner: 20 + 2 and 60 -
    // 2. The draw offset of 10 is not stored.
    EXPECT_EQ(shape.Vertices()[8].sx, 22.0f);
    EXPECT_EQ(shape.Vertices()[8].sy, 58.0f);
}

TEST_F(Shapes, FrameKeepsItsCornersAndStretchesEdgesOverTheInnerPicture) {
    // Border: a red top-left corner in texels 0-4 of 10, green from texel 5 on (the stretched
    // line u, v = 0.6 lies in the green), transparent in the lower-right quarter of the green.
    Load("menu\\bg.dds", 10, 10, [](int x, int y, int) {
        if (x < 5 && y < 5) return 0xFFFF0000u;
        return x >= 8 && y >= 8 ? 0x00000000u : 0xFF00FF00u;
    });
    Load("menu\\paper.dds", 4, 4, [](int, int, int) { return 0xFF0000FFu; });
    // Two widths, 72 and 112 px, with the same 20 px borders: the corners must look alike in both
    // while the edges and the centre take up the difference.
    for (int right : {80, 120}) {
        LUMShapeWithFixedBorders frame(RECT{8, 8, right, 120}, "menu\\bg.dds", "menu\\paper.dds", 20, 20);
        EXPECT_EQ(frame.GetKind(), 4);
        ASSERT_EQ(frame.Create(nullptr), S_OK);
        Frame([&](IDirect3DDevice3* d) {
            EXPECT_EQ(frame.Draw(d, 0, 0, true), S_OK);
            ExpectStateLeftClean(d);
        });
        // Corners the same size at every width; each mirrored.
        EXPECT_TRUE(Is(12, 12, 255, 0, 0)) << right;
        // Right is exclusive, so right - 5 lies 4 px in from the last column, just as 12 lies 4 px
        // in from column 8. Red there means that the texture's top-left corner is mirrored
        // outwards.
        EXPECT_TRUE(Is(right - 5, 12, 255, 0, 0)) << right;
        EXPECT_TRUE(Is(right - 5, 115, 255, 0, 0)) << right;
        EXPECT_TRUE(Is(12, 115, 255, 0, 0)) << right;
        // Edges stretch the green line; the centre shows the paper.
        EXPECT_TRUE(Is((8 + right) / 2, 12, 0, 255, 0)) << right;
        EXPECT_TRUE(Is(12, 64, 0, 255, 0)) << right;
        EXPECT_TRUE(Is((8 + right) / 2, 64, 0, 0, 255)) << right;
    }
}

TEST_F(Shapes, FrameWithoutBordersShowsOnlyThePicture) {
    Load("menu\\bg.dds", 10, 10, [](int, int, int) { return 0xFF00FF00u; });
    Load("menu\\paper.dds", 4, 4, [](int, int, int) { return 0xFF0000FFu; });
    LUMShapeWithFixedBorders frame(RECT{10, 10, 60, 60}, "menu\\bg.dds", "menu\\paper.dds", 0, 0);
    frame.Create(nullptr);
    Frame([&](IDirect3DDevice3* d) { frame.Draw(d, 0, 0, true); });
    // One pixel in from the corner is already blue, so borders of zero leave no trace of the green
    // texture and the picture fills the whole rectangle.
    EXPECT_TRUE(Is(11, 11, 0, 0, 255));
    EXPECT_TRUE(Is(35, 35, 0, 0, 255));
    EXPECT_TRUE(Is(58, 58, 0, 0, 255));
}

// Piece k of a shape: its six vertices' screen corners and uv, as (x0, y0, x1, y1, uL, uR, vT, vB).
void ExpectPiece(const std::vector<D3DTLVERTEX>& v, size_t k, const float want[8], float rhw) {
    // Each piece takes six vertices in a row, so piece k starts at k * 6.
    const D3DTLVERTEX* p = &v[k * 6];
    // Vertices 1 and 2 are opposite corners and give the whole rectangle; u is read from 0 and 2,
    // v from 1 at the top and 0 at the bottom.
    const float got[8] = {p[1].sx, p[1].sy, p[2].sx, p[2].sy, p[0].tu, p[2].tu, p[1].tv, p[0].tv};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "piece " << k << " value " << i;
    // The six vertices follow the fixed order: (x0,y1) (x0,y0) (x1,y1) (x1,y0) (x1,y1) (x0,y0).
    EXPECT_EQ(p[3].sx, p[2].sx);
    EXPECT_EQ(p[3].sy, p[1].sy);
    EXPECT_EQ(p[4].sx, p[2].sx);
    EXPECT_EQ(p[5].sy, p[1].sy);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p[i].color, 0xFFFFFFFFu);
        EXPECT_EQ(p[i].rhw, rhw);
        EXPECT_FLOAT_EQ(p[i].sz, 0.99f);
    }
}

TEST_F(Shapes, FourSidedFrameUsesTheQuadrants) {
    LUMShapeWithFixedBorders4Side frame(RECT{0, 0, 100, 50}, "menu\\wind-list.dds", "", 4, 4);
    EXPECT_EQ(frame.GetKind(), 6);
    ASSERT_EQ(frame.Create(nullptr), S_OK);
    // Eight pieces of six vertices: four corners and four edges, with none for the centre.
    ASSERT_EQ(frame.Vertices().size(), 48u);
    // Clockwise from the top-left corner. With borders of 4 the inner edges are at 4 and 96 across
    // and 4 and 46 down. A corner takes a quarter of the texture; an edge has equal u or equal v
    // at 0.5 along its length, which stretches the texture's middle line.
    const float pieces[8][8] = {
        {0, 0, 4, 4, 0, 0.5f, 0, 0.5f},         {4, 0, 96, 4, 0.5f, 0.5f, 0, 0.5f},
        {96, 0, 100, 4, 0.5f, 1, 0, 0.5f},      {96, 4, 100, 46, 0.5f, 1, 0.5f, 0.5f},
        {96, 46, 100, 50, 0.5f, 1, 0.5f, 1},    {4, 46, 96, 50, 0.5f, 0.5f, 0.5f, 1},
        {0, 46, 4, 50, 0, 0.5f, 0.5f, 1},       {0, 4, 4, 46, 0, 0.5f, 0.5f, 0.5f},
    };
    for (size_t k = 0; k < 8; ++k) ExpectPiece(frame.Vertices(), k, pieces[k], 1.0f);
}

TEST_F(Shapes, BarsKeepTheirCapsAndTruncatedBarsCutOnce) {
    LUMShapeWithFixedBorders2Side bar(RECT{100, 10, 300, 50}, "menu\\Combo_box.dds", 70);
    EXPECT_EQ(bar.GetKind(), 5);
    bar.Create(nullptr);
    ASSERT_EQ(bar.Vertices().size(), 18u);
    // The caps are 70 px wide, so the middle runs from 100 + 70 to 300 - 70. It has u = 0.5 at
    // both ends and repeats the middle column, while each cap shows half the texture.
    const float plain[3][8] = {{100, 10, 170, 50, 0, 0.5f, 0, 1},
                               {170, 10, 230, 50, 0.5f, 0.5f, 0, 1},
                               {230, 10, 300, 50, 0.5f, 1, 0, 1}};
    for (size_t k = 0; k < 3; ++k) ExpectPiece(bar.Vertices(), k, plain[k], 0.5f);

    // Mode 0 cuts the left end, 1 the right, 2 both and 5 neither. A cut takes 25 px off the
    // rectangle and 0.15 off the u range, so the left becomes 125 with u 0.15 and the right 275
    // with u 0.85. The inner edges of the caps stay at 170 and 230.
    struct Case {
        int mode;
        RECT rect;
        float pieces[3][8];
    } cases[] = {
        {0, {125, 10, 300, 50}, {{125, 10, 170, 50, 0.15f, 0.5f, 0, 1}, {170, 10, 230, 50, 0.5f, 0.5f, 0, 1}, {230, 10, 300, 50, 0.5f, 1, 0, 1}}},
        {1, {100, 10, 275, 50}, {{100, 10, 170, 50, 0, 0.5f, 0, 1}, {170, 10, 230, 50, 0.5f, 0.5f, 0, 1}, {230, 10, 275, 50, 0.5f, 0.85f, 0, 1}}},
        {2, {125, 10, 275, 50}, {{125, 10, 170, 50, 0.15f, 0.5f, 0, 1}, {170, 10, 230, 50, 0.5f, 0.5f, 0, 1}, {230, 10, 275, 50, 0.5f, 0.85f, 0, 1}}},
        {5, {100, 10, 300, 50}, {{100, 10, 170, 50, 0, 0.5f, 0, 1}, {170, 10, 230, 50, 0.5f, 0.5f, 0, 1}, {230, 10, 300, 50, 0.5f, 1, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        LUMShapeWithFixedBorders2SideTruncated cut(RECT{100, 10, 300, 50}, "menu\\edit_bg.dds", c.mode, 0.15f, 25, 70);
        EXPECT_EQ(cut.GetKind(), 7);
        for (int pass = 0; pass < 2; ++pass) {  // building again must not cut again
            cut.Create(nullptr);
            // Create changes the shape's own rectangle, so GetRect returns the cut one. A second
            // cut on the next pass would give a left of 150 instead of 125.
            EXPECT_EQ(cut.GetRect().left, c.rect.left);
            EXPECT_EQ(cut.GetRect().right, c.rect.right);
            for (size_t k = 0; k < 3; ++k) ExpectPiece(cut.Vertices(), k, c.pieces[k], 0.5f);
        }
    }
}

}  // namespace
