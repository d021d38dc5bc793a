// Every screen of the menus rendered at 800 x 600 with the generated pictures and fonts, written
// to build/screens, and each text on it measured against every pixel under its glyphs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Lum/controls/luedit.h"
#include "Lum/dialogs/dialogmainmenu.h"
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
        D3DCOLOR colour;
        int glyphPixels;
        double contrast;  // every glyph pixel stands on ground at least this far from the text
    };

    // Renders the screen without its texts, with them in white and in black, and with them in their
    // own colours. Where white and black differ by half or more lie the glyphs, whatever the ground;
    // the frame without texts holds the ground under them.
    std::vector<Reading> Measure(const std::string& name) {
        RenderFrame(false);
        const std::vector<uint8_t> ground = pixels;
        tap->paint = 0xFFFFFFFFu;
        RenderFrame(true);
        const std::vector<uint8_t> white = pixels;
        tap->paint = 0xFF000000u;
        RenderFrame(true);
        const std::vector<uint8_t> black = pixels;
        tap->paint = 0;
        RenderFrame(true);
        SaveScreenshot(name);
        std::vector<Reading> readings;
        for (const TextTap::Text& t : tap->texts) {
            const float w = tap->TextWidth(t.fontId, t.text.c_str()) * t.scale;
            const float h = tap->TextHeight(t.fontId, t.text.c_str()) * t.scale;
            const float left = (t.flags & 0x1) ? t.x - w / 2 : (t.flags & 0x2) ? t.x - w : t.x;
            const float top = (t.flags & 0x10) ? t.y - h / 2 : t.y;
            const double ink = Luminance(std::vector<uint8_t>{uint8_t(t.colour >> 16), uint8_t(t.colour >> 8),
                                                              uint8_t(t.colour)}
                                             .data());
            Reading r{t.text, t.colour, 0, 1e9};
            for (int y = std::max(0, int(top) - 2); y < std::min(kHeight, int(top + h) + 2); ++y)
                for (int x = std::max(0, int(left) - 2); x < std::min(kWidth, int(left + w) + 2); ++x) {
                    const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
                    if (int(white[i + 1]) - int(black[i + 1]) < 128) continue;
                    ++r.glyphPixels;
                    r.contrast = std::min(r.contrast, Contrast(ink, Luminance(&ground[i])));
                }
            if (r.glyphPixels == 0) r.contrast = 0;
            std::printf("%-14s %-30s %5d glyph pixels, contrast %.2f\n", name.c_str(), t.text.c_str(), r.glyphPixels,
                        r.contrast);
            readings.push_back(r);
        }
        return readings;
    }
    double MeanLuminance(int cx, int cy, int half) const {
        double sum = 0;
        int count = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x, ++count) sum += Luminance(&pixels[(size_t(y) * kWidth + size_t(x)) * 4]);
        return sum / count;
    }
    // How far the pixel moved from an earlier frame's, summed over the colour channels.
    int Difference(const std::vector<uint8_t>& earlier, const POINT& p) const {
        const size_t i = (size_t(p.y) * kWidth + size_t(p.x)) * 4;
        int d = 0;
        for (int c = 0; c < 3; ++c) d += std::abs(int(pixels[i + c]) - int(earlier[i + c]));
        return d;
    }
    void ExpectReadable(const std::vector<Reading>& readings, size_t texts) {
        EXPECT_EQ(readings.size(), texts);
        for (const Reading& r : readings) {
            EXPECT_GT(r.glyphPixels, 20) << r.text << " is drawn";
            EXPECT_GE(r.contrast, 4.5) << r.text;
        }
    }
    // The lines that keep their bright colour and read on the dark board under them.
    void ExpectInkOfTheBoard(const std::vector<Reading>& readings, const std::vector<std::string>& lines,
                             D3DCOLOR colour) {
        for (const std::string& line : lines) {
            const auto r = std::find_if(readings.begin(), readings.end(), [&](const Reading& x) { return x.text == line; });
            ASSERT_NE(r, readings.end()) << line;
            EXPECT_EQ(r->colour, colour) << line;
        }
    }
};

TEST_F(Screenshots, MainMenu) {
    auto* menu = Dialog<LUDialogMainMenu>(DLG_MAINMENU);
    const int resumeX = 644, resumeY = 546;  // the middle of Resume's plate, at 101.46 degrees
    const POINT up{400, 347}, towardExit{252, 523};  // 150 pixels from the pivot
    const std::vector<Reading> readings = Measure("main_menu");
    EXPECT_TRUE(readings.empty()) << "the wheel's words are in its pictures";
    const double dimResume = MeanLuminance(resumeX, resumeY, 8);
    const std::vector<uint8_t> needleUp = pixels;

    // Turned toward Exit, with a battle to resume behind the menu.
    game.m_bGameLoaded = 1;
    menu->OnActivate();
    system->OnMouseMove(146, 542, 0);  // over Exit, at -100 degrees
    for (int i = 0; i < 400; ++i) system->Update(0, 0.016f);
    RenderFrame();
    SaveScreenshot("main_menu_resume");
    game.m_bGameLoaded = 0;
    EXPECT_GT(MeanLuminance(resumeX, resumeY, 8), dimResume + 0.05) << "Resume lights up once it can be used";
    EXPECT_GT(Difference(needleUp, up), 90) << "the needle left the upright";
    EXPECT_GT(Difference(needleUp, towardExit), 90) << "the needle points at Exit";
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
    const std::vector<Reading> won = Measure("won");
    ExpectReadable(won, 5);
    ExpectInkOfTheBoard(won, {"Congratulations", "You have won"}, 0xFFF92D00u);
    Open(DLG_ENDGAME_LOST);
    ExpectReadable(Measure("lost"), 4);
}

TEST_F(Screenshots, Exit) {
    Open(DLG_EXIT);
    const std::vector<Reading> exit = Measure("exit");
    ExpectReadable(exit, 6);
    ExpectInkOfTheBoard(exit, {"Are you sure?", "If you quit now,", "your progress will be lost!"}, 0xFFFF0000u);
}

// Half way down their slide the boards still lie under the bright lines.
TEST_F(Screenshots, TheBoardsSlideInUnderTheirLines) {
    game.m_nAppState = APPSTATE_GAMEOVER;
    for (int dialogId : {DLG_ENDGAME_WON, DLG_EXIT}) {
        SCOPED_TRACE(dialogId);
        game.m_fFrameTime = 16.67;
        system->ShowDialog(dialogId);
        system->SwitchToNext();
        for (int frame = 0; frame < 3; ++frame) RenderFrame();
        // Standing still, so the frames with and without the texts match.
        game.m_fFrameTime = 0;
        const float slide = system->GetCurrent()->GetSlideY();
        ASSERT_LT(slide, -60.0f);
        ASSERT_GT(slide, -180.0f) << "the lines are on the screen";
        const std::vector<Reading> readings = Measure(dialogId == DLG_EXIT ? "exit_sliding" : "won_sliding");
        EXPECT_FLOAT_EQ(system->GetCurrent()->GetSlideY(), slide);
        ExpectReadable(readings, dialogId == DLG_EXIT ? 6 : 5);
    }
}

}  // namespace
