// The options and information screens inside the real GUI system: Esc and the buttons lead back to
// the main menu, the rules pages to each other, and Apply hands the new settings to the game and
// asks it for the display mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Lum/controls/lubutton.h"
#include "Lum/controls/lucombo.h"
#include "Lum/controls/lumusicslider.h"
#include "Lum/controls/lustatic.h"
#include "Lum/dialogs/dialogoptions.h"
#include "Lum/dialogs/dialogrules.h"
#include "MenuScreens.h"

namespace {

class Navigation : public MenuScreens {
protected:
    // The cast of a null pointer gives null, so -1 covers both no current dialog and one that is
    // not an LUDialog.
    int CurrentId() const {
        const auto* dialog = dynamic_cast<const LUDialog*>(system.GetCurrent());
        return dialog ? dialog->m_nDialogId : -1;
    }
    // Frames until the dialog of that id is current and has come in.
    void FramesUntil(int dialogId) {
        // The limit keeps a dialog that never comes from hanging the test. The loop then just
        // ends, so callers check CurrentId themselves afterwards.
        for (int i = 0; i < 300 && CurrentId() != dialogId; ++i) Frames(1);
        Settle();
    }
    // Goes through the GUI system by screen position, not to the element directly, so the system
    // has to route the click. The element must not be null.
    void Click(const LUObject* element) {
        const RECT r = element->GetRect();
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        system.OnLButtonDown(x, y, 0);
        system.OnLButtonUp(x, y, 0);
    }
    // Searches the current dialog only and returns the first match, so an id that several children
    // share, such as -1, finds the earliest one.
    const LUObject* Child(int id) const {
        for (const LUObject* child : system.GetCurrent()->GetChildren())
            if (child->GetId() == id) return child;
        return nullptr;
    }
    // The raw bytes of the test's own copy, so comparing two results notices even a change of
    // spacing.
    std::string Settings() const {
        const std::vector<unsigned char> bytes = TempFolder::Read(folder.File("settings.xml"));
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(Navigation, EscOnEveryScreenSlidesItOutToTheMainMenu) {
    for (int id : {DLG_OPTIONS, DLG_HIGHSCORES, DLG_ABOUT, DLG_RULES1, DLG_RULES2}) {
        Show(id);
        ASSERT_EQ(CurrentId(), id);
        // 27 is Esc. The key only names the next dialog; the switch itself happens while frames
        // are rendered, which is why the old id is still current right after it.
        EXPECT_FALSE(system.OnChar(27)) << id;
        EXPECT_EQ(dynamic_cast<LUDialog*>(system.GetNext())->m_nDialogId, DLG_MAINMENU) << id;
        EXPECT_EQ(CurrentId(), id) << "it slides out first";
        FramesUntil(DLG_MAINMENU);
        EXPECT_EQ(CurrentId(), DLG_MAINMENU) << id;
    }
}

TEST_F(Navigation, TheRulesPagesLeadToEachOtherAndCloseToTheMainMenu) {
    Show(DLG_RULES1);
    ASSERT_EQ(Child(LUDialogRules::ID_BACK), nullptr) << "the first page has no Back";
    Click(Child(18));
    FramesUntil(DLG_RULES2);
    EXPECT_EQ(CurrentId(), DLG_RULES2);
    ASSERT_EQ(Child(18), nullptr) << "the second page has no Next";
    Click(Child(17));
    FramesUntil(DLG_RULES1);
    EXPECT_EQ(CurrentId(), DLG_RULES1);
    Click(Child(0));
    FramesUntil(DLG_MAINMENU);
    EXPECT_EQ(CurrentId(), DLG_MAINMENU);
}

TEST_F(Navigation, ApplyStoresTheModeHasTheGameReadItAndAsksForTheChange) {
    Show(DLG_OPTIONS);
    // The cast relies on Show having just made the options screen current.
    auto* options = static_cast<LUDialogOptions*>(system.GetCurrent());
    ASSERT_EQ(options->GetDepthCombo()->GetSelectedText(), "32");
    Click(options->GetDepthCombo()->GetPrevious());  // 800 x 600 x 24
    ASSERT_EQ(options->GetDepthCombo()->GetSelectedText(), "24");
    ASSERT_TRUE(options->GetApplyButton()->IsEnabled());
    EXPECT_FALSE(system.IsVideoModeChangeRequested());
    Click(options->GetApplyButton());

    // Apply only raises the request, and nothing in this test carries it out. The stored value is
    // the mode's index: 0 to 2 are the 16-bit modes and 3 to 5 the 24-bit ones, so 800 x 600 x 24
    // is 3 + 1 = 4.
    EXPECT_TRUE(system.IsVideoModeChangeRequested());
    // The machine's modes are listed in their order: 640 x 480, 800 x 600 and 1024 x 768 at 16,
    // then at 24 bits, then at 32.
    EXPECT_NE(Settings().find("<videomode value=\"4\" />"), std::string::npos) << Settings();
    EXPECT_EQ(game.m_nWidth, 800u);
    EXPECT_EQ(game.m_nBitDepth, 24u) << "the game has read the new settings";
    EXPECT_EQ(CurrentId(), DLG_OPTIONS) << "the screen stays until the mode changes";
    EXPECT_FALSE(options->GetApplyButton()->IsEnabled());
    EXPECT_EQ(options->GetDepthCombo()->GetSelectedText(), "24");

    Click(Child(LUDialogOptions::ID_BACK));
    FramesUntil(DLG_MAINMENU);
    EXPECT_EQ(CurrentId(), DLG_MAINMENU);
}

TEST_F(Navigation, LeavingTheOptionsWithoutApplyWritesNothing) {
    const std::string stored = Settings();
    // The zero character means no key: that pass leaves by the Back button, the other by Esc.
    for (char key : {'\0', char(27)}) {
        Show(DLG_OPTIONS);
        auto* options = static_cast<LUDialogOptions*>(system.GetCurrent());
        // A copy of the thumb's place before the drag, so the move and the release are both
        // measured from where it started. Moving 40 pixels left makes a change worth applying,
        // without which the unchanged file would prove nothing.
        const RECT thumb = options->GetMusicSlider()->GetThumb()->GetRect();
        system.OnLButtonDown(thumb.left + 2, thumb.top + 2, 0);
        system.OnMouseMove(thumb.left - 40, thumb.top + 2, 0);
        system.OnLButtonUp(thumb.left - 40, thumb.top + 2, 0);
        ASSERT_TRUE(options->GetApplyButton()->IsEnabled());
        if (key) system.OnChar(key);
        else Click(Child(LUDialogOptions::ID_BACK));
        FramesUntil(DLG_MAINMENU);
        EXPECT_EQ(CurrentId(), DLG_MAINMENU) << (key ? "Esc" : "Back");
        EXPECT_EQ(Settings(), stored);
        EXPECT_FALSE(system.IsVideoModeChangeRequested());
    }
}

}  // namespace
