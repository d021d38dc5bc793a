// The options screen over settings.xml and videomodes.xml in a temporary folder: the combos built
// from the listed modes without duplicates, the stored choice selected, Apply enabled only for a
// new choice that a listed mode carries, and Apply writing the choice back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../game_data/TempFolder.h"
#include "../gui/GuiFrame.h"
#include "Lum/controls/lubutton.h"
#include "Lum/controls/lucombo.h"
#include "Lum/controls/lumusicslider.h"
#include "Lum/controls/lusoundslider.h"
#include "Lum/controls/lustatic.h"
#include "Lum/dialogs/dialogoptions.h"
#include "OptionsHost.h"

namespace {

// The mode goes in as text, so a test can store one that is no number. Tags end in "/>" without a
// space before it, which tells this text from what Apply writes, and the comment inside shows
// whether the rest of the file survives.
std::string Settings(const std::string& mode, int music = 800, int sound = 1000) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings>\n  <video><videomode value=\"" + mode +
           "\"/></video>\n  <sceneparams><musicvolume value=\"" + std::to_string(music) +
           "\"/><soundvolume value=\"" + std::to_string(sound) + "\"/></sceneparams>\n  <!-- kept -->\n</settings>\n";
}

struct ModeLine {
    int width, height, depth;
};

// A mode's id is its place in the vector: in kFourModes, 800 x 600 x 32 is third and has id 2.
std::string VideoModes(const std::vector<ModeLine>& modes) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Video>\n";
    for (size_t i = 0; i < modes.size(); ++i)
        text += "    <Mode id=\"" + std::to_string(i) + "\" width=\"" + std::to_string(modes[i].width) + "\" height=\"" +
                std::to_string(modes[i].height) + "\" colordepth=\"" + std::to_string(modes[i].depth) + "\" />\n";
    return text + "</Video>\n";
}

// The screen's own example: 640 x 480 and 800 x 600 each at 16 and 32 bits, out of order.
const std::vector<ModeLine> kFourModes = {{640, 480, 16}, {800, 600, 16}, {800, 600, 32}, {640, 480, 32}};

// Reads the items by selecting one after another until SetSel no longer returns the index it was
// given. An empty combo stops at 0 and gives an empty list.
std::vector<std::string> Items(LUCombo* combo) {
    std::vector<std::string> items;
    const int selected = combo->GetSel();
    for (int i = 0; combo->SetSel(i) == i; ++i) items.push_back(combo->GetSelectedText());
    // Puts the selection back, because callers go on to check or step from it.
    combo->SetSel(selected);
    return items;
}

// The files are written before the dialog exists and read when it is activated. A test may
// therefore replace them before Open, or later and call OnActivate again.
class Options : public GuiFrame {
protected:
    void SetUp() override {
        GuiFrame::SetUp();
        audio.textures = &textures;
        audio.exeDir = folder.Path().string();
        Write("videomodes.xml", VideoModes(kFourModes));
        // The stored choice most tests start from is id 2, 800 x 600 at 32 bits, with music at 800
        // and sound at 1000.
        Write("settings.xml", Settings("2"));
    }
    void TearDown() override {
        // Null when a test never opened the dialog or has deleted it itself.
        if (dialog) dialog->Destroy();
        delete dialog;
    }
    // The screen where the GUI system puts it on an 800 x 600 screen, made and shown.
    void Open() {
        dialog = new LUDialogOptions(5, "menu\\bg.dds", RECT{470, 187, 793, 466}, nullptr);
        ASSERT_EQ(dialog->Create(display->Device()), S_OK);
        // Checked between Create and OnActivate, so before the stored choice is loaded.
        EXPECT_FALSE(dialog->GetApplyButton()->IsEnabled()) << "Apply starts disabled";
        dialog->OnActivate();
    }
    void Write(const char* name, const std::string& text) { TempFolder::Write(folder.File(name), text.data(), text.size()); }
    std::string Read(const char* name) const {
        const std::vector<unsigned char> bytes = TempFolder::Read(folder.File(name));
        return {bytes.begin(), bytes.end()};
    }
    // A click as the window delivers it: pressed and released over the middle of the element.
    void Click(LUObject* element) {
        const RECT r = element->GetRect();
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        dialog->OnLButtonDown(x, y, 0);
        dialog->OnLButtonUp(x, y, 0);
    }
    // Goes through the arrow buttons and not SetSel, so the dialog learns of the step as it would
    // from a player.
    void Step(LUCombo* combo, bool next) { Click(next ? combo->GetNext() : combo->GetPrevious()); }
    // Grabs the slider's thumb, drags it by dx pixels and lets it go.
    void Drag(LUSlider* slider, int dx) {
        const RECT r = slider->GetThumb()->GetRect();
        // Two pixels in from the left edge, so that the press lands on the thumb and not on the
        // track beside it.
        const int x = r.left + 2, y = (r.top + r.bottom) / 2;
        dialog->OnLButtonDown(x, y, 0);
        // The move has to come between press and release, while the thumb is held.
        dialog->OnMouseMove(x + dx, y, 0);
        dialog->OnLButtonUp(x + dx, y, 0);
    }
    bool ApplyEnabled() const { return dialog->GetApplyButton()->IsEnabled(); }

    OptionsHost audio;
    // Named after the running test, so tests do not read each other's files.
    TempFolder folder{std::string("options_") + testing::UnitTest::GetInstance()->current_test_info()->name()};
    LUDialogOptions* dialog = nullptr;
};

TEST_F(Options, BuildsItsChildrenInOrder) {
    Open();
    const std::vector<int> ids = {19, 20, 24, 23, -1, 0, 1};
    ASSERT_EQ(dialog->GetChildren().size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(dialog->GetChildren()[i]->GetId(), ids[i]) << i;
    EXPECT_EQ(dialog->m_nDialogId, DLG_OPTIONS);
    EXPECT_EQ(dialog->GetSlideDirection(), LUContainer::SLIDE_RIGHT);
    // Thousandths of 800 x 600 from the dialog's corner.
    const RECT combo = dialog->GetResolutionCombo()->GetRect();
    // The offsets are shares of the whole screen and not of the dialog, which is only 323 x 279:
    // 158 pixels are a little under a fifth of 800.
    EXPECT_EQ(combo.left, 470 + 158);
    EXPECT_EQ(combo.top, 187 + 67);
    EXPECT_EQ(combo.right, 470 + 289);
    EXPECT_EQ(combo.bottom, 187 + 96);
    EXPECT_EQ(dialog->GetMusicSlider()->GetMaximum(), 1000);
}

TEST_F(Options, ListsEachResolutionAndDepthOnceAndSelectsTheStoredMode) {
    // The ids 0 to 3 are the places in kFourModes. With 7 the combos fall back to their first
    // items, which happen to be those of mode 0 too.
    struct Case {
        const char* modeId;
        const char* resolution;
        const char* depth;
    } cases[] = {
        {"2", "800 x 600", "32"},
        {"0", "640 x 480", "16"},
        {"3", "640 x 480", "32"},
        {"1", "800 x 600", "16"},
        {"7", "640 x 480", "16"},    // no mode has the id: the first items
        {"abc", "640 x 480", "16"},  // read as 0
    };
    Open();
    for (const Case& c : cases) {
        Write("settings.xml", Settings(c.modeId));
        // Activating again reads the file just written, so one dialog serves all the cases.
        dialog->OnActivate();
        // Four modes give two resolutions and two depths, since each value is named by two of
        // them.
        EXPECT_EQ(Items(dialog->GetResolutionCombo()), (std::vector<std::string>{"640 x 480", "800 x 600"}));
        EXPECT_EQ(Items(dialog->GetDepthCombo()), (std::vector<std::string>{"16", "32"}));
        EXPECT_EQ(dialog->GetResolutionCombo()->GetSelectedText(), c.resolution) << c.modeId;
        EXPECT_EQ(dialog->GetDepthCombo()->GetSelectedText(), c.depth) << c.modeId;
        // Loading is no change, even where the fallback shows a mode other than the stored id.
        EXPECT_FALSE(ApplyEnabled()) << c.modeId;
        EXPECT_EQ(dialog->IsChanged(), 0);
    }
}

TEST_F(Options, TheSlidersOpenOnTheStoredVolumesWithoutChangingAnyVolume) {
    // 5000 is beyond the slider's maximum of 1000. It has to be in the file before Open, which
    // activates the dialog.
    Write("settings.xml", Settings("2", 250, 5000));
    Open();
    EXPECT_EQ(dialog->GetMusicSlider()->GetValue(), 250);
    EXPECT_EQ(dialog->GetSoundSlider()->GetValue(), 1000) << "limited to the slider's range";
    EXPECT_FALSE(ApplyEnabled()) << "a stored value out of range is no change of the player's";
    // The fake host keeps every volume it is given, so empty lists mean that placing the thumbs
    // told it nothing.
    EXPECT_TRUE(audio.music.empty());
    EXPECT_TRUE(audio.effects.empty());
    EXPECT_TRUE(audio.cues.empty());
}

TEST_F(Options, SteppingAwayAndBackDisablesApplyAgain) {
    Open();
    for (LUCombo* combo : {dialog->GetResolutionCombo(), dialog->GetDepthCombo()}) {
        // The stored 800 x 600 x 32 is the last item of both combos, so the way out is back. Both
        // places it leads to are listed: 640 x 480 x 32 and 800 x 600 x 16.
        Step(combo, false);
        EXPECT_TRUE(ApplyEnabled()) << combo->GetId();
        Step(combo, true);
        EXPECT_FALSE(ApplyEnabled()) << combo->GetId();
    }
}

TEST_F(Options, MovingAVolumeEnablesApplyAndSetsTheVolumeAtOnce) {
    Open();
    Drag(dialog->GetMusicSlider(), -40);
    EXPECT_TRUE(ApplyEnabled());
    // Stops here if no volume arrived, as back() needs an element.
    ASSERT_FALSE(audio.music.empty());
    // The slider counts in thousandths while the host takes a fraction: 750 would arrive as 0.75.
    EXPECT_FLOAT_EQ(audio.music.back(), float(dialog->GetMusicSlider()->GetValue()) / 1000.0f);
    EXPECT_LT(dialog->GetMusicSlider()->GetValue(), 800);
}

TEST_F(Options, TheModeIsFoundByWidthHeightAndDepthTogether) {
    // Two resolutions of each height, and a width shared by two heights.
    const std::vector<ModeLine> modes = {
        {800, 600, 16}, {1024, 600, 32}, {800, 600, 32}, {1024, 600, 16}, {800, 480, 32}};
    Write("videomodes.xml", VideoModes(modes));
    const auto resolution = [](const ModeLine& m) { return std::to_string(m.width) + " x " + std::to_string(m.height); };
    // Steps the combo by its arrows to the item of that text.
    const auto choose = [&](LUCombo* combo, const std::string& text) {
        const std::vector<std::string> items = Items(combo);
        // A text that is not there gives the number of items, which the next check refuses.
        const int wanted = int(std::find(items.begin(), items.end(), text) - items.begin());
        ASSERT_LT(wanted, int(items.size())) << text;
        // Ten clicks at most, so a combo that does not move fails the check below instead of
        // looping for ever.
        for (int i = 0; i < 10 && combo->GetSel() != wanted; ++i) Step(combo, combo->GetSel() < wanted);
        ASSERT_EQ(combo->GetSel(), wanted) << text;
    };
    Open();
    for (int stored = 0; stored < int(modes.size()); ++stored) {
        // The next mode in the list, and after the last the first again: stored 4 chooses 0.
        const int chosen = (stored + 1) % int(modes.size());
        SCOPED_TRACE(testing::Message() << "stored " << stored << ", chosen " << chosen);
        Write("settings.xml", Settings(std::to_string(stored)));
        dialog->OnActivate();
        EXPECT_EQ(dialog->GetResolutionCombo()->GetSelectedText(), resolution(modes[size_t(stored)]));
        EXPECT_EQ(dialog->GetDepthCombo()->GetSelectedText(), std::to_string(modes[size_t(stored)].depth));
        EXPECT_FALSE(ApplyEnabled());

        choose(dialog->GetResolutionCombo(), resolution(modes[size_t(chosen)]));
        choose(dialog->GetDepthCombo(), std::to_string(modes[size_t(chosen)].depth));
        // Asked only once both combos are set, because the way there may pass a combination no
        // mode has: from mode 3 to mode 4 it is 800 x 480 x 16.
        ASSERT_TRUE(ApplyEnabled());
        Click(dialog->GetApplyButton());
        const std::string written = Read("settings.xml");
        // The space before "/>" is not in the text Settings makes, so a match can only come from
        // what Apply wrote.
        EXPECT_NE(written.find("<videomode value=\"" + std::to_string(chosen) + "\" />"), std::string::npos) << written;
    }
}

TEST_F(Options, ACombinationThatNoModeCarriesCannotBeApplied) {
    // Two resolutions and two depths allow four combinations, of which only two are listed.
    Write("videomodes.xml", VideoModes({{640, 480, 16}, {800, 600, 32}}));
    Write("settings.xml", Settings("1"));
    Open();
    const std::string before = Read("settings.xml");
    Step(dialog->GetResolutionCombo(), false);  // 640 x 480 at 32 bits is not listed
    // A change and a mode to store are separate conditions: the choice differs from the stored
    // one, yet Apply stays disabled.
    EXPECT_EQ(dialog->IsChanged(), 1);
    EXPECT_FALSE(ApplyEnabled());
    // Called directly, past the disabled button, so the method has to refuse by itself.
    dialog->ApplySettings();
    EXPECT_EQ(Read("settings.xml"), before) << "nothing is written for it";
    Step(dialog->GetDepthCombo(), false);  // 640 x 480 x 16 is
    EXPECT_TRUE(ApplyEnabled());
}

TEST_F(Options, UnreadableFilesLeaveTheCombosEmptyAndApplyDisabled) {
    // "stored" and "four" stand for the good texts filled in below. Other texts are written as
    // they are, and null leaves the file out.
    struct Case {
        const char* name;
        const char* settings;  // null: no file
        const char* modes;
        bool slidersFromFile;
    } cases[] = {
        {"no settings", nullptr, "four", false},
        {"broken settings", "<settings><video>", "four", false},
        {"no video modes", "stored", nullptr, true},
        {"broken video modes", "stored", "<Video><Mode id=\"0\"", true},
        {"neither", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files go first, so nothing from the last round stands in for one this case leaves
        // out. Removing a file that is not there is no error.
        std::filesystem::remove(folder.File("settings.xml"));
        std::filesystem::remove(folder.File("videomodes.xml"));
        if (c.settings) Write("settings.xml", std::string(c.settings) == "stored" ? Settings("2", 300, 400) : c.settings);
        if (c.modes) Write("videomodes.xml", std::string(c.modes) == "four" ? VideoModes(kFourModes) : c.modes);
        // Null in the first round, later the dialog that the round before has already destroyed.
        delete dialog;
        dialog = new LUDialogOptions(5, "menu\\bg.dds", RECT{470, 187, 793, 466}, nullptr);
        ASSERT_EQ(dialog->Create(display->Device()), S_OK);
        // Marks set before the files are read: where 123 and 456 are still there afterwards, no
        // volume came from the settings.
        dialog->GetMusicSlider()->SetValueAndThumb(123);
        dialog->GetSoundSlider()->SetValueAndThumb(456);
        dialog->OnActivate();

        for (LUCombo* combo : {dialog->GetResolutionCombo(), dialog->GetDepthCombo()}) {
            EXPECT_EQ(combo->GetSel(), -1);
            EXPECT_FALSE(combo->IsEnabled());
        }
        // The volumes need only settings.xml, so they load even when the video modes do not, while
        // the combos need both files.
        EXPECT_EQ(dialog->GetMusicSlider()->GetValue(), c.slidersFromFile ? 300 : 123);
        EXPECT_EQ(dialog->GetSoundSlider()->GetValue(), c.slidersFromFile ? 400 : 456);
        EXPECT_FALSE(ApplyEnabled());
        // Moving a volume is enough for Apply in the other tests, but not without a chosen mode.
        Drag(dialog->GetSoundSlider(), 30);
        EXPECT_FALSE(ApplyEnabled()) << "no mode to store with the volume";
        const std::string before = c.settings ? Read("settings.xml") : "";
        dialog->ApplySettings();
        EXPECT_EQ(c.settings ? Read("settings.xml") : "", before);
        // ApplySettings must not create settings.xml where there was none.
        EXPECT_EQ(std::filesystem::exists(folder.File("settings.xml")), c.settings != nullptr);
        dialog->Destroy();
    }
    delete dialog;
    // Keeps TearDown from destroying and deleting the same dialog again.
    dialog = nullptr;
}

TEST_F(Options, ApplyWritesTheChosenModeAndVolumesAndStartsAgainFromThem) {
    Open();
    Step(dialog->GetDepthCombo(), false);  // 800 x 600 x 16, id 1
    Drag(dialog->GetMusicSlider(), -40);
    // Noted before Apply, so the value in the file and the one read back can both be held against
    // it.
    const int music = dialog->GetMusicSlider()->GetValue();
    ASSERT_TRUE(ApplyEnabled());
    Click(dialog->GetApplyButton());

    const std::string written = Read("settings.xml");
    EXPECT_NE(written.find("<videomode value=\"1\" />"), std::string::npos) << written;
    EXPECT_NE(written.find("<musicvolume value=\"" + std::to_string(music) + "\" />"), std::string::npos);
    EXPECT_NE(written.find("<soundvolume value=\"1000\" />"), std::string::npos);
    EXPECT_NE(written.find("<!-- kept -->"), std::string::npos) << "the rest of the file stays";
    // No temporary file may be left beside the settings.
    EXPECT_FALSE(std::filesystem::exists(folder.File("settings.xml.tmp")));

    // Mode 1 is the stored one now, so the same selection no longer counts as a change.
    EXPECT_FALSE(ApplyEnabled()) << "the screen reads what it wrote";
    EXPECT_EQ(dialog->GetResolutionCombo()->GetSelectedText(), "800 x 600");
    EXPECT_EQ(dialog->GetDepthCombo()->GetSelectedText(), "16");
    EXPECT_EQ(dialog->GetMusicSlider()->GetValue(), music);
}

}  // namespace
