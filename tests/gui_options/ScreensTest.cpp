// The options and information screens drawn by the real GUI system with the generated pictures
// and fonts at 800 x 600, kept as build/screens/*.png, and every caption on them checked to read:
// at least 4.5 : 1 against every pixel under its glyphs (the texts in the pictures: against the
// ground round them).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Lum/controls/lubutton.h"
#include "Lum/controls/lucombo.h"
#include "Lum/controls/lulistbox.h"
#include "Lum/dialogs/dialoghighscores.h"
#include "Lum/dialogs/dialogoptions.h"
#include "Lum/dialogs/dialogpaper.h"
#include "Lum/lufont.h"
#include "Lum/lumshapesimple.h"
#include "Lum/lusystemhost.h"
#include "MenuScreens.h"
#include "TextContrast.h"

namespace {

// A caption: its text, colour, where it lies and the contrast it must reach.
struct Caption {
    std::string what;
    uint32_t colour;
    RECT box;
    bool inPicture = false;
    // A caption listed with three values keeps this limit; a fourth value would set its own.
    double least = 4.5;
};

// The system's host with every text drawn in one colour, or left out.
class PaintingHost : public LUSystemHost {
public:
    explicit PaintingHost(LUSystem& system) : LUSystemHost(system) {}
    HRESULT DrawTextScaled(float factorX, float factorY, IDirect3DDevice3* device, float x, float y, const char* text,
                           D3DCOLOR, uint32_t flags, int fontId) override {
        return hide ? S_OK : LUSystemHost::DrawTextScaled(factorX, factorY, device, x, y, text, paint, flags, fontId);
    }
    HRESULT DrawText(IDirect3DDevice3* device, float x, float y, const char* text, D3DCOLOR, uint32_t flags,
                     int fontId) override {
        return hide ? S_OK : LUSystemHost::DrawText(device, x, y, text, paint, flags, fontId);
    }
    bool hide = false;
    D3DCOLOR paint = 0xFFFFFFFFu;
};

class Screens : public MenuScreens {
protected:
    // The box a text drawn at (x, y) with the flags takes, a few pixels larger.
    RECT TextBox(const char* text, float x, float y, uint32_t flags, float scale, int font) const {
        const LUFont* f = system.GetFont(font);
        const float w = f->GetTextWidth(text) * scale, h = f->GetTextHeight(text) * scale;
        const float left = flags & 0x1 ? x - w / 2 : x;
        const float top = flags & 0x10 ? y - h / 2 : y;
        return RECT{LONG(left) - 3, LONG(top) - 3, LONG(left + w) + 3, LONG(top + h) + 3};
    }
    // A dialog's text at design pixels from its corner, as the screens place them.
    RECT DialogText(const LUContainer* d, const char* text, int designX, int designY, uint32_t flags) const {
        const RECT r = d->GetRect();
        const float x = flags & 0x1 ? float(r.left + (r.right - r.left) / 2)
                                    : float(int(float(r.left) + system.ScaleX(designX)));
        return TextBox(text, x, float(int(float(r.top) + system.ScaleY(designY))), flags, 0.7f, 0);
    }
    Caption Title(const LUContainer* d, const char* text) const {
        return {text, LUDialogPaper::kTitleColour, DialogText(d, text, 0, 48, 0x11)};
    }
    // A button's caption in its look of the moment.
    Caption ButtonCaption(const LUButton* b) const {
        const RECT r = b->GetRect();
        const float x = float(r.left + (r.right - r.left) / 2), y = float(r.top + (r.bottom - r.top) / 2);
        return {b->GetCaption(), 0xFF206E01u, TextBox(b->GetCaption().c_str(), x, y, 0x11, 0.8f, 1)};
    }
    // The frame drawn again without texts, with them all in white and all in black: where white and
    // black differ by half or more, glyphs cover the pixel at least half.
    struct TextFrames {
        std::vector<uint8_t> ground, white, black;
    };
    TextFrames DrawTextFrames() {
        LUHost* own = LUHost::Current();
        PaintingHost host(system);
        LUHost::SetCurrent(&host);
        TextFrames frames;
        for (auto* frame : {&frames.ground, &frames.white, &frames.black}) {
            host.hide = frame == &frames.ground;
            host.paint = frame == &frames.white ? 0xFFFFFFFFu : 0xFF000000u;
            Frames(1);
            Capture();
            *frame = pixels;
        }
        LUHost::SetCurrent(own);
        return frames;
    }
    // The least contrast between the colour and the ground under a glyph pixel in the box.
    static TextContrast GlyphContrast(const TextFrames& frames, const RECT& box, uint32_t colour) {
        const double text = TextContrast::Luminance(int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF));
        TextContrast result;
        result.ratio = 1e9;
        for (int y = std::max<LONG>(box.top, 0); y < std::min<LONG>(box.bottom, kHeight); ++y)
            for (int x = std::max<LONG>(box.left, 0); x < std::min<LONG>(box.right, kWidth); ++x) {
                const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
                if (int(frames.white[i + 1]) - int(frames.black[i + 1]) < 128) continue;
                ++result.ink;
                const uint8_t* g = &frames.ground[i];
                const double ground = TextContrast::Luminance(g[0], g[1], g[2]);
                result.background = std::max(result.background, ground);
                result.ratio = std::min(result.ratio, (std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05));
            }
        if (result.ink == 0) result.ratio = 0;
        return result;
    }
    void Check(const std::string& screen, const std::vector<Caption>& captions) {
        Capture();
        Save(screen);
        const std::vector<uint8_t> shown = pixels;
        const TextFrames frames = DrawTextFrames();
        for (const Caption& c : captions) {
            const TextContrast m = c.inPicture ? TextContrast::Measure(shown, kWidth, c.box, c.colour)
                                               : GlyphContrast(frames, c.box, c.colour);
            std::printf("contrast %s \"%s\": %.2f : 1 (%d ink pixels, ground luminance %.3f)\n", screen.c_str(),
                        c.what.c_str(), m.ratio, m.ink, m.background);
            EXPECT_GE(m.ink, 8) << screen << ": \"" << c.what << "\" is not drawn";
            EXPECT_GE(m.ratio, c.least) << screen << ": \"" << c.what << "\" does not read";
        }
    }
    LUButton* Button(const LUContainer* d, int id) const {
        for (LUObject* child : d->GetChildren())
            if (child->GetId() == id)
                if (auto* b = dynamic_cast<LUButton*>(child)) return b;
        return nullptr;
    }
    // The picture's text, in the ink of the generated pages.
    static Caption Page(const char* what, const LUDialogPaper* d) {
        return {what, 0xFF3D210Au, d->GetPicture()->GetRect(), true};
    }
};

TEST_F(Screens, Options) {
    Show(DLG_OPTIONS);
    auto* d = static_cast<LUDialogOptions*>(system.GetCurrent());
    // The cast above checks nothing at run time; this stops the test before the combos are used on
    // some other dialog.
    ASSERT_EQ(d->m_nDialogId, DLG_OPTIONS);
    // The two selected texts are also the captions measured below, so a different setting ends the
    // test here instead of giving a misleading contrast.
    ASSERT_EQ(d->GetResolutionCombo()->GetSelectedText(), "800 x 600") << "the generated settings' mode";
    ASSERT_EQ(d->GetDepthCombo()->GetSelectedText(), "32");
    const uint32_t label = 0xFF885600u;
    // The labels pass 0x10 alone: they start at design x 50 and are centred down on their y. The
    // combos' texts are looked for in the whole rectangle of the control.
    Check("options", {
                         Title(d, "Options"),
                         {"Resolution", label, DialogText(d, "Resolution", 50, 104, 0x10)},
                         {"Color depth", label, DialogText(d, "Color depth", 50, 155, 0x10)},
                         {"Music", label, DialogText(d, "Music", 50, 215, 0x10)},
                         {"Sound", label, DialogText(d, "Sound", 50, 255, 0x10)},
                         {"800 x 600", LUCombo::kTextColour, d->GetResolutionCombo()->GetRect()},
                         {"32", LUCombo::kTextColour, d->GetDepthCombo()->GetRect()},
                         ButtonCaption(Button(d, LUDialogOptions::ID_BACK)),
                     });
}

TEST_F(Screens, HighScores) {
    HighScoreTable scores(folder.File("scores.hi"));
    // Anna wins twice to show that wins are added up by name: 1500 + 400 = 1900 puts her above
    // Cleo with 1200 and Bert with 700.
    scores.AddWin("Anna", 1500);
    scores.AddWin("Bert", 700);
    scores.AddWin("Anna", 400);
    scores.AddWin("Cleo", 1200);
    // The table goes into the game before the dialog is shown, because the list's rows are checked
    // straight after Show.
    game.m_HighScores = scores;
    Show(DLG_HIGHSCORES);
    auto* d = static_cast<LUDialogHighScores*>(system.GetCurrent());
    // Four wins by three names make three score rows, and the header is the fourth. The assertion
    // also guards the access to row 1 that follows.
    ASSERT_EQ(d->GetList()->m_Rows.size(), 4u);
    EXPECT_EQ(d->GetList()->m_Rows[1].cells, (std::vector<std::string>{"Anna", "1900", "2"}));
    const RECT list = d->GetList()->GetRect();
    const LONG row = d->GetList()->m_nRowHeight, top = list.top + d->GetList()->m_nMarginY;
    // The header and the scores have different colours, so they are measured apart: one row height
    // from the top margin for the header, then the next three for the scores.
    Check("highscores", {
                            Title(d, "High Scores"),
                            {"header row", 0xFFFFFF00u, RECT{list.left, top, list.right, top + row}},
                            {"score rows", 0xFFFFFFFFu, RECT{list.left, top + row, list.right, top + 4 * row}},
                            ButtonCaption(Button(d, LUDialogHighScores::ID_BACK)),
                        });
}

TEST_F(Screens, About) {
    Show(DLG_ABOUT);
    auto* d = static_cast<LUDialogPaper*>(system.GetCurrent());
    Check("about", {Title(d, "About"), Page("about text", d), ButtonCaption(Button(d, 0))});
}

TEST_F(Screens, RulesPages) {
    Show(DLG_RULES1);
    auto* first = static_cast<LUDialogPaper*>(system.GetCurrent());
    Check("rules1", {Title(first, "Rules"), Page("first page", first), ButtonCaption(Button(first, 0)),
                     ButtonCaption(Button(first, 18))});
    Show(DLG_RULES2);
    // The current dialog is fetched again after the second Show, since the first pointer stands
    // for the other page.
    auto* second = static_cast<LUDialogPaper*>(system.GetCurrent());
    Check("rules2", {Title(second, "Rules"), Page("second page", second), ButtonCaption(Button(second, 0)),
                     ButtonCaption(Button(second, 17))});
}

}  // namespace
