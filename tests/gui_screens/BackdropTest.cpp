// What lies under a menu screen, by its pixels: the main menu's picture and wheel behind a
// translucent veil under every screen but the end screens, and each end screen over its own
// picture alone.
#include <cstdlib>
#include <string>
#include <vector>

#include "Lum/ludialog.h"
#include "ScreenRig.h"
#include "platform/gfx_testing.h"

namespace {

// The veil's colour and opacity.
constexpr int kVeil[3] = {0x34, 0x31, 0x6D};
constexpr int kVeilAlpha = 0xAA;

class Backdrop : public ScreenRig {
protected:
    static int Channel(const std::vector<uint8_t>& rgba, POINT p, int c) {
        return rgba[(size_t(p.y) * kWidth + size_t(p.x)) * 4 + size_t(c)];
    }
    // Every eighth pixel of the screen at least `margin` pixels away from the rectangle.
    static std::vector<POINT> Around(const RECT& r, int margin) {
        std::vector<POINT> points;
        for (LONG y = 4; y < kHeight; y += 8)
            for (LONG x = 4; x < kWidth; x += 8)
                if (x < r.left - margin || x >= r.right + margin || y < r.top - margin || y >= r.bottom + margin)
                    points.push_back(POINT{x, y});
        return points;
    }
    // The points at which two frames differ by more than the rounding of a blend.
    static int Differing(const std::vector<POINT>& points, const std::vector<uint8_t>& a,
                         const std::vector<uint8_t>& b) {
        int count = 0;
        for (const POINT& p : points)
            for (int c = 0; c < 3; ++c)
                if (std::abs(Channel(a, p, c) - Channel(b, p, c)) > 2) {
                    ++count;
                    break;
                }
        return count;
    }
    // The picture alone, copied over the whole back buffer as the menus' background is.
    std::vector<uint8_t> Picture(const char* name) {
        CTexManager6& textures = *game.GetTextureManager();
        RECT source{0, 0, LONG(textures.GetWidth(name)), LONG(textures.GetHeight(name))};
        RECT screen{0, 0, kWidth, kHeight};
        IDirectDrawSurface4* picture = textures.GetSurface(name);
        EXPECT_NE(picture, nullptr) << name;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!picture || s_display->BackBuffer()->Blt(&screen, picture, &source, DDBLT_WAIT, nullptr) != DD_OK ||
            !PlatformReadSurfacePixels(s_display->BackBuffer(), &w, &h, &rgba))
            ADD_FAILURE() << "could not copy " << name;
        return rgba;
    }
};

TEST_F(Backdrop, EveryScreenButTheEndScreensLiesOverTheMainMenuBehindAVeil) {
    RenderFrame(false);
    const std::vector<uint8_t> menu = pixels;
    const std::vector<uint8_t> plainPicture = Picture("bgmainmenu.jpg");
    std::vector<uint8_t> veiled = menu;
    for (size_t i = 0; i < veiled.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            veiled[i + size_t(c)] = uint8_t((menu[i + size_t(c)] * (255 - kVeilAlpha) + kVeil[c] * kVeilAlpha + 127) / 255);

    // Screens that leave room around them (the rules pages fill nearly the whole screen).
    for (int dialogId : {DLG_NEWGAME, DLG_OPTIONS, DLG_HIGHSCORES, DLG_EXIT}) {
        SCOPED_TRACE(dialogId);
        Open(dialogId);
        RenderFrame(false);
        const RECT r = system->GetCurrent()->GetRect();
        const std::vector<POINT> around = Around(r, 16);
        ASSERT_GT(Differing(around, menu, plainPicture), 100) << "the wheel shows around the screen";
        EXPECT_EQ(Differing(around, pixels, veiled), 0) << "the main menu under the veil, all round the screen";

        // The screen lies over the veil: much of it is brighter than anything the veil lets through.
        int bright = 0, all = 0;
        for (LONG y = r.top; y < r.bottom; y += 4)
            for (LONG x = r.left; x < r.right; x += 4, ++all) {
                const POINT p{x, y};
                bool above = false;
                for (int c = 0; c < 3; ++c)
                    above = above || Channel(pixels, p, c) > 255 - kVeilAlpha + kVeil[c] * kVeilAlpha / 255 + 2;
                bright += above;
            }
        EXPECT_GT(bright, all / 4);
    }
}

TEST_F(Backdrop, EachEndScreenLiesOverItsOwnPictureAlone) {
    const char* const pictures[] = {"menu\\splash-victory.jpg", "menu\\splash-losing.jpg", "bgmainmenu.jpg"};
    const struct {
        int dialogId;
        int picture;  // index in pictures
    } cases[] = {{DLG_ENDGAME_WON, 0}, {DLG_ENDGAME_LOST, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialogId);
        game.m_nAppState = APPSTATE_GAMEOVER;
        Open(c.dialogId);
        RenderFrame(false);
        const std::vector<uint8_t> frame = pixels;
        const std::vector<POINT> around = Around(system->GetCurrent()->GetRect(), 16);
        std::vector<std::vector<uint8_t>> alone;
        for (const char* name : pictures) alone.push_back(Picture(name));
        EXPECT_EQ(Differing(around, frame, alone[size_t(c.picture)]), 0) << pictures[c.picture];
        for (size_t other = 0; other < alone.size(); ++other) {
            if (int(other) == c.picture) continue;
            ASSERT_GT(Differing(around, alone[other], alone[size_t(c.picture)]), int(around.size()) / 4)
                << pictures[other] << " would pass for " << pictures[c.picture];
        }
    }
}

}  // namespace
