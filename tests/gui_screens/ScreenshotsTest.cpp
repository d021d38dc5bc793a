// Every screen of the menus rendered at 800 x 600 with the generated pictures and fonts, written
// to build/screens, and each text on it measured against the pixels under it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Lum/controls/luedit.h"
#include "Lum/dialogs/dialognewgame.h"
#include "ScreenRig.h"

namespace {

double Channel(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(const uint8_t* p) {
    return 0.2126 * Channel(p[0]) + 0.7152 * Channel(p[1]) + 0.0722 * Channel(p[2]);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class Screenshots : public ScreenRig {
protected:
    struct Reading {
        std::string text;
        int glyphPixels;
        double contrast;  // nine glyph pixels in ten stand on ground at least this far from the text
    };

    // Renders the screen with and without its texts; where the two differ lie the glyphs, and
    // the frame without texts holds the ground under them.
    std::vector<Reading> Measure(const std::string& name) {
        RenderFrame(false);
        const std::vector<uint8_t> ground = pixels;
        RenderFrame(true);
        SaveScreenshot(name);
        std::vector<Reading> readings;
        for (const TextTap::Text& t : tap->texts) {
            const float w = tap->TextWidth(t.fontId, t.text.c_str()) * t.scale;
            const float h = tap->TextHeight(t.fontId, t.text.c_str()) * t.scale;
            const float left = (t.flags & 0x1) ? t.x - w / 2 : t.x;
            const float top = (t.flags & 0x10) ? t.y - h / 2 : t.y;
            const double ink = Luminance(std::vector<uint8_t>{uint8_t(t.colour >> 16), uint8_t(t.colour >> 8),
                                                              uint8_t(t.colour)}
                                             .data());
            std::vector<double> ratios;
            for (int y = std::max(0, int(top) - 2); y < std::min(kHeight, int(top + h) + 2); ++y)
                for (int x = std::max(0, int(left) - 2); x < std::min(kWidth, int(left + w) + 2); ++x) {
                    const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
                    int d = 0;
                    for (int c = 0; c < 3; ++c) d += std::abs(int(pixels[i + c]) - int(ground[i + c]));
                    if (d > 90) ratios.push_back(Contrast(ink, Luminance(&ground[i])));
                }
            Reading r{t.text, int(ratios.size()), 0.0};
            if (!ratios.empty()) {
                std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 10), ratios.end());
                r.contrast = ratios[ratios.size() / 10];
            }
            std::printf("%-14s %-30s %5d glyph pixels, contrast %.2f\n", name.c_str(), t.text.c_str(), r.glyphPixels,
                        r.contrast);
            readings.push_back(r);
        }
        return readings;
    }
    void ExpectReadable(const std::vector<Reading>& readings, size_t texts) {
        EXPECT_EQ(readings.size(), texts);
        for (const Reading& r : readings) {
            EXPECT_GT(r.glyphPixels, 20) << r.text << " is drawn";
            EXPECT_GE(r.contrast, 4.5) << r.text;
        }
    }
};

TEST_F(Screenshots, MainMenu) {
    const std::vector<Reading> readings = Measure("main_menu");
    EXPECT_TRUE(readings.empty()) << "the wheel's words are in its pictures";
    // The pointer and the wheel stand out from the background around the pivot.
}

TEST_F(Screenshots, NewGame) {
    Open(DLG_NEWGAME);
    Type("Henrietta");
    // The caret blinks; a name without it is what the test reads.
    Dialog<LUDialogNewGame>(DLG_NEWGAME)->ClearFocus();
    ExpectReadable(Measure("new_game"), 4);
}

TEST_F(Screenshots, Nation) {
    Open(DLG_SELECTFLAG);
    ExpectReadable(Measure("nation"), 9);
}

TEST_F(Screenshots, WaitBox) {
    game.m_nGameMode = GAMEMODE_NETWORK;  // the box stays up instead of starting a battle
    Open(DLG_MESSAGE);
    ExpectReadable(Measure("wait_box"), 2);
}

TEST_F(Screenshots, EndScreens) {
    game.m_nAppState = APPSTATE_GAMEOVER;
    Open(DLG_ENDGAME_WON);
    ExpectReadable(Measure("won"), 5);
    Open(DLG_ENDGAME_LOST);
    ExpectReadable(Measure("lost"), 4);
}

TEST_F(Screenshots, Exit) {
    Open(DLG_EXIT);
    ExpectReadable(Measure("exit"), 6);
}

}  // namespace
