// The display mode chosen on the options screen, through the running game: Apply changes the mode
// at the next frame with the menus rebuilt at the new size, the choice survives a restart, and a
// battle paused behind the menu plays on after a change back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../gui_options/TextContrast.h"
#include "GameFolder.h"
#include "GameHarness.h"
#include "Lum/controls/lubutton.h"
#include "Lum/controls/lucombo.h"
#include "Lum/controls/lumusicslider.h"
#include "Lum/controls/lustatic.h"
#include "Lum/dialogs/dialogoptions.h"
#include "Lum/dialogs/dialogpaper.h"
#include "Lum/lufont.h"
#include "Lum/lusystem.h"
#include "game/Battle.h"

namespace {

// Gives -1 when there is no screen system, no current screen, or one that is not a dialog; the
// cast of a null pointer yields null.
int CurrentId(GameHarness& g) {
    const auto* dialog = g.m_pLUSystem ? dynamic_cast<const LUDialog*>(g.m_pLUSystem->GetCurrent()) : nullptr;
    return dialog ? dialog->m_nDialogId : -1;
}

// True once that dialog is current and both its slide offsets are back to exactly zero, so its
// controls lie where a click will be aimed.
bool Settled(GameHarness& g, int dialogId) {
    LUContainer* current = g.m_pLUSystem ? g.m_pLUSystem->GetCurrent() : nullptr;
    // The id is compared first: a match with a real dialog id means current is not null, and the
    // slide calls rely on that. Do not pass -1, which also matches when there is no screen.
    return CurrentId(g) == dialogId && current->GetSlideX() == 0.0f && current->GetSlideY() == 0.0f;
}

// The click point comes from the element's present rect, so it holds at any screen size. Edges 100
// and 141 give 120, as the division drops the half.
void ClickCentre(GameHarness& g, const LUObject* element) {
    const RECT r = element->GetRect();
    g.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Clicks the main menu's wheel button of that id where it takes the mouse.
bool ClickWheel(GameHarness& g, int buttonId) {
    // Needs a current screen; the callers make sure of it by calling Settled first or by following
    // a step that did.
    for (LUObject* child : g.m_pLUSystem->GetCurrent()->GetChildren()) {
        if (child->GetId() != buttonId) continue;
        // The hit test decides, not the rect, so the click lands where the button really answers.
        // The grid is walked row by row in steps of 4 pixels: at 800 x 600 that is x from 0 to 796
        // and y from 0 to 596. A button thinner than the step could be missed.
        for (int y = 0; y < int(g.m_nHeight); y += 4)
            for (int x = 0; x < int(g.m_nWidth); x += 4) {
                const POINT p{x, y};
                if (child->HitTest(&p)) {
                    // The first point that hits is enough; returning here keeps it to one click
                    // per call.
                    g.Click(x, y);
                    return true;
                }
            }
    }
    // No such button, or no grid point that hits it. A step returning this value is tried again at
    // a later frame.
    return false;
}

// The cast is unchecked, so the options screen must be current. Steps wait for Settled with
// DLG_OPTIONS, or follow one that did.
LUDialogOptions* Options(GameHarness& g) { return static_cast<LUDialogOptions*>(g.m_pLUSystem->GetCurrent()); }

// Opens the options from the main menu and picks the next (or previous) resolution.
std::vector<GameHarness::Step> ChooseResolution(bool next, const char* expected) {
    // The lambdas run long after this function has returned, so they capture next and expected by
    // value. For expected that copies the pointer alone: the text must live until Play ends, as
    // the literals passed here do.
    return {
        {"main menu", [](GameHarness& g) { return Settled(g, DLG_MAINMENU) && ClickWheel(g, 5); }},
        {"options", [next](GameHarness& g) {
             if (!Settled(g, DLG_OPTIONS)) return false;
             LUCombo* combo = Options(g)->GetResolutionCombo();
             // One click moves the choice by one entry, so expected must be the direct neighbour
             // of the mode in force.
             ClickCentre(g, next ? combo->GetNext() : combo->GetPrevious());
             return true;
         }},
        {std::string("chosen ") + expected, [expected](GameHarness& g) {
             // Apply waits until the combo shows the expected text. Clicking both in one step
             // could apply before the choice had moved.
             if (Options(g)->GetResolutionCombo()->GetSelectedText() != expected) return false;
             ClickCentre(g, Options(g)->GetApplyButton());
             return true;
         }},
    };
}

// Asks the back buffer itself for its size, a stronger proof than the game's own width and height.
// A failed read counts as not drawn.
bool DrawnAt(GameHarness& g, int width, int height) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    return g.ReadBackBuffer(&w, &h, &rgba) && w == width && h == height;
}

// Reads the whole file as it is on disk at the call. A file that cannot be opened gives an empty
// string, in which a search finds nothing.
std::string SettingsIn(const GameFolder& folder) {
    std::ifstream in(std::filesystem::path(folder.Path()) / "settings.xml");
    return {std::istreambuf_iterator<char>(in), {}};
}

// The picture is kept for a person to look at; the test checks just that it could be saved.
void SaveScreen(GameHarness& g, const char* name) {
    const std::filesystem::path dir = std::filesystem::path(BRINEWAR_BINARY_DIR) / "screens";
    // A folder that already exists is no error here, so repeated runs simply write over the
    // picture.
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(g.SaveBackBuffer((dir / name).string()));
}

TEST(OptionsModeChange, AppliedModeComesAtTheNextFrameAndAtTheNextStart) {
    // One folder serves both games below, which is how the second can find what the first has
    // saved.
    GameFolder folder("options_mode_change");
    folder.CopySettings();
    folder.LinkArchive();
    {
        // The braces end the first game before the second one is made on the same folder.
        GameHarness game(folder.Path());
        std::vector<GameHarness::Step> steps = ChooseResolution(true, "1024 x 768");
        steps.push_back({"new mode", [](GameHarness& g) {
                             // This step runs at each frame until it passes. At every one of them
                             // the request must be pending or the new width already in force; a
                             // request dropped on the way fails here.
                             EXPECT_TRUE(g.m_pLUSystem->IsVideoModeChangeRequested() || g.m_nWidth == 1024);
                             // The rebuilt menus open at the main menu, not at the options where
                             // Apply was clicked, so that is the screen to wait for.
                             return g.m_nWidth == 1024 && Settled(g, DLG_MAINMENU);
                         }});
        steps.push_back({"drawn at 1024 x 768", [](GameHarness& g) {
                             EXPECT_TRUE(DrawnAt(g, 1024, 768));
                             EXPECT_EQ(g.m_pLUSystem->m_nScreenWidth, 1024u);
                             EXPECT_FALSE(g.m_pLUSystem->IsVideoModeChangeRequested());
                             // The options are opened a second time, now from the rebuilt menu, so
                             // the next step sees them laid out at the new size.
                             return ClickWheel(g, 5);
                         }});
        steps.push_back({"options rebuilt at the new size", [](GameHarness& g) {
                             if (!Settled(g, DLG_OPTIONS)) return false;
                             SaveScreen(g, "options-1024x768.png");
                             // The screen's rect in thousandths of the new size, its title legible.
                             const RECT r = Options(g)->GetRect();
                             EXPECT_EQ(r.left, 602);
                             EXPECT_EQ(r.right, 1015);
                             int w = 0, h = 0;
                             std::vector<uint8_t> rgba;
                             EXPECT_TRUE(g.ReadBackBuffer(&w, &h, &rgba));
                             const LUFont* font = g.m_pLUSystem->GetFont(0);
                             // The centre of the title box: with the edges checked above, cx is
                             // 602 + 413 / 2 = 808.
                             const LONG cx = r.left + (r.right - r.left) / 2, cy = r.top + 48;
                             // The box is narrower than the font's plain text width: a width of
                             // 200 gives 70 + 3 = 73 pixels to each side of the centre.
                             const LONG half = LONG(font->GetTextWidth("Options") * 0.35f) + 3;
                             // Measures the drawn pixels in a box 28 high around the title against
                             // the title's colour, so a title that is missing or too faint fails
                             // the two checks below.
                             const TextContrast title = TextContrast::Measure(
                                 rgba, w, RECT{cx - half, cy - 14, cx + half, cy + 14}, LUDialogPaper::kTitleColour);
                             EXPECT_GE(title.ink, 8);
                             EXPECT_GE(title.ratio, 4.5);
                             EXPECT_EQ(Options(g)->GetResolutionCombo()->GetSelectedText(), "1024 x 768");
                             // The mode shown is the one in force, so there is nothing to apply.
                             EXPECT_FALSE(Options(g)->GetApplyButton()->IsEnabled());
                             return true;
                         }});
        ASSERT_EQ(game.Play(steps), 0);
        EXPECT_EQ(game.FailedStep(), "");
    }
    // The shipped order lists 1024 x 768 x 32 last, as id 8.
    EXPECT_NE(SettingsIn(folder).find("<videomode value=\"8\" />"), std::string::npos) << SettingsIn(folder);

    // A fresh game on the same folder has just the saved settings to go by; no step touches the
    // options.
    GameHarness again(folder.Path());
    std::vector<GameHarness::Step> steps = {
        {"opens at 1024 x 768", [](GameHarness& g) {
             EXPECT_EQ(g.m_nWidth, 1024u);
             EXPECT_EQ(g.m_nHeight, 768u);
             EXPECT_TRUE(DrawnAt(g, 1024, 768));
             return true;
         }},
    };
    ASSERT_EQ(again.Play(steps), 0);
    EXPECT_EQ(again.FailedStep(), "");
}

TEST(OptionsModeChange, ABattlePausedBehindTheMenuPlaysOnAfterAChange) {
    GameFolder folder("options_mode_change_battle");
    // Id 8 is 1024 x 768 x 32, so the battle begins at the larger size and the change goes down
    // from there.
    folder.WriteSettings(8);
    folder.LinkArchive();
    GameHarness game(folder.Path());
    Battle* battle = nullptr;
    std::vector<GameHarness::Step> steps = {
        {"battle", [&](GameHarness& g) {
             // Starts the battle directly, without the screens for name, nation and placement.
             g.StartGame(true, nullptr, nullptr, NATION_ENGLAND, NATION_SPAIN);
             battle = g_pBattle;
             return true;
         }},
        {"Escape", [](GameHarness& g) {
             g.Key(VK_ESCAPE);
             return true;
         }},
    };
    // The shared steps go in here, after Escape: their first one waits for the main menu to
    // settle.
    for (GameHarness::Step& step : ChooseResolution(false, "800 x 600")) steps.push_back(step);
    steps.push_back({"back at 800 x 600", [&](GameHarness& g) {
                         // Both are needed: the width alone may be new while the menu is still
                         // sliding in.
                         if (g.m_nWidth != 800 || !Settled(g, DLG_MAINMENU)) return false;
                         EXPECT_EQ(g_pBattle, battle) << "the battle stays through the new device";
                         EXPECT_EQ(g.m_nAppState, APPSTATE_MENU);
                         return ClickWheel(g, 9);  // Resume
                     }});
    steps.push_back({"the battle again", [](GameHarness& g) { return g.m_nAppState == APPSTATE_BATTLE; }});
    // The frame count at the resume, with 0 standing for not yet noted. It outlives the steps
    // because two of them count from it.
    int resumed = 0;
    steps.push_back({"battle frames", [&](GameHarness& g) {
                         // Set on the first call alone, though the step runs at many frames.
                         // Resumed at 120, the step passes at 131.
                         if (resumed == 0) resumed = g.frames;
                         return g.frames > resumed + 10;
                     }});
    steps.push_back({"a shot", [&](GameHarness& g) {
                         EXPECT_EQ(g_pBattle, battle);
                         EXPECT_TRUE(DrawnAt(g, 800, 600));
                         SaveScreen(g, "battle-after-mode-change.png");
                         // A shot that is accepted shows that the kept battle still takes moves,
                         // not merely that its pointer survived.
                         EXPECT_TRUE(g_pBattle->TryPlayerShot(4, 4)) << "the player's turn goes on";
                         return true;
                     }});
    // Counted from the resume, not from the shot: with a resume at 120 this passes at 161, about
    // thirty frames after the shot.
    steps.push_back({"plays on", [&](GameHarness& g) { return g.frames > resumed + 40 && g_pBattle == battle; }});
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
}

TEST(OptionsModeChange, AnApplyOfAVolumeAloneKeepsTheScreenAndTheDevice) {
    GameFolder folder("options_volume_only");
    folder.CopySettings();
    folder.LinkArchive();
    GameHarness game(folder.Path());
    // Mark and applied are noted in one step and read in a later one.
    size_t mark = 0;
    int applied = 0;
    std::vector<GameHarness::Step> steps = {
        {"main menu", [](GameHarness& g) { return Settled(g, DLG_MAINMENU) && ClickWheel(g, 5); }},
        {"drag the music down", [](GameHarness& g) {
             if (!Settled(g, DLG_OPTIONS)) return false;
             // The rect is copied before the drag, so all three mouse calls work from the thumb's
             // starting place even when it moves.
             const RECT thumb = Options(g)->GetMusicSlider()->GetThumb()->GetRect();
             g.LeftDown(thumb.left + 2, thumb.top + 2);
             // Sixty pixels to the left lowers the value. The button goes up at the same point, so
             // the release adds no further movement.
             g.MoveTo(thumb.left - 60, thumb.top + 2);
             g.LeftUp(thumb.left - 60, thumb.top + 2);
             return true;
         }},
        {"Apply", [&](GameHarness& g) {
             // Apply becomes enabled once the drag has changed a value; until then a click would
             // do nothing.
             if (!Options(g)->GetApplyButton()->IsEnabled()) return false;
             // Taken before the click, so that any event the Apply causes falls after the mark.
             mark = g.Mark();
             ClickCentre(g, Options(g)->GetApplyButton());
             return true;
         }},
        {"applied", [&](GameHarness& g) {
             // Apply going back to disabled is the sign that the click has been handled.
             if (Options(g)->GetApplyButton()->IsEnabled()) return false;
             applied = g.frames;
             return true;
         }},
        {"frames after", [&](GameHarness& g) {
             // A mode change comes at a later frame than its request, so ten frames are given for
             // a wrong one to show itself.
             if (g.frames < applied + 10) return false;
             EXPECT_EQ(CurrentId(g), DLG_OPTIONS) << "the same mode: no new device, the screen stays";
             EXPECT_FALSE(g.m_pLUSystem->IsVideoModeChangeRequested());
             for (const std::string& event : g.EventsSince(mark)) EXPECT_NE(event, "DeleteDeviceObjects");
             // The expected text is built from the slider's present value, so the test does not
             // depend on how many units the drag was worth.
             EXPECT_NE(SettingsIn(folder).find("<musicvolume value=\"" +
                                               std::to_string(Options(g)->GetMusicSlider()->GetValue()) + "\" />"),
                       std::string::npos)
                 << SettingsIn(folder);
             // Without this the other checks would also pass for a drag that had changed nothing.
             EXPECT_LT(Options(g)->GetMusicSlider()->GetValue(), 800) << "below the shipped volume";
             // The running game's settings must agree with the file and the slider.
             EXPECT_EQ(g.GetGameSettings().GetMusicVolume(), Options(g)->GetMusicSlider()->GetValue());
             return true;
         }},
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
}

}  // namespace
