/*
 * Clears to blue, draws one red quad and checks the pixels just inside and outside two of its
 * corners.
 */
#include "gfx_fixture.h"

TEST_F(GfxTest, ClearAndQuad) {
    Clear(0xFF0000FF);
    EXPECT_TRUE(Near(Pixel(0, 0), {0, 0, 255, 255}));
    ASSERT_EQ(DrawQuad(8, 8, 16, 16, 0xFFFF0000), D3D_OK);
    EXPECT_TRUE(Near(Pixel(8, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(15, 15), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(16, 16), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(7, 7), {0, 0, 255, 255}));
}
