// Sliders: the thumb grabbed and dragged under the dialog's capture, the value clamped, the thumb
// placed on the track, the parent's notifications and the volume sliders' effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFrame.h"
#include "Recorder.h"
#include "Lum/controls/luaudioservices.h"
#include "Lum/controls/lumusicslider.h"
#include "Lum/controls/luslider.h"
#include "Lum/controls/lusoundslider.h"
#include "Lum/controls/lustatic.h"

namespace {

// Keeps every volume it is given in the order of the calls, so a test can check both how often a
// slider set one and to what.
class AudioHost : public FakeHost, public LUAudioServices {
public:
    void SetMusicVolume(float v) override { music.push_back(v); }
    void SetEffectsVolume(float v) override { effects.push_back(v); }
    std::vector<float> music, effects;
};

// 800 x 600 screen: the track runs from 11.72 to 150.78 px; the thumb is created at
// (100, 306)-(124, 324).
class Slider : public GuiFrame {
protected:
    // The base set-up runs first, then audio is pointed at the fixture's textures, so pictures a
    // test loads are found through this host too.
    void SetUp() override {
        GuiFrame::SetUp();
        audio.textures = &textures;
    }
    void TearDown() override { dialog.Destroy(); }
    template <typename T>
    T* Make(T* slider) {
        // Added before Create, so the dialog's creation reaches the slider and its thumb exists
        // when Make returns.
        dialog.AddChild(slider);
        EXPECT_GE(dialog.Create(display->Device()), 0);
        return slider;
    }
    // Counts by sender as well as event: 9 is the id every test here gives its slider, so messages
    // sent under another id, such as the thumb's 22, are left out.
    int Count(int event) const {
        int n = 0;
        for (const LUMessage& m : dialog.heard) n += m.senderId == 9 && m.event == event;
        return n;
    }
    // Presses 10 px right of the left edge of the thumb as created. Once a frame is drawn at value
    // 0 the thumb starts at 111, and x 110 would fall beside it, so grab before drawing.
    void Grab() { dialog.OnLButtonDown(110, 310, 0); }

    AudioHost audio;
    // Declared after audio and so destroyed before it.
    Recorder dialog{60};
};

TEST_F(Slider, StartsAtZeroWithTheThumbAtTheTrackStart) {
    LUSlider* s = Make(new LUSlider(9, RECT{100, 300, 400, 340}, &dialog));
    EXPECT_EQ(s->GetValue(), 0);
    EXPECT_EQ(s->GetMaximum(), 1000);
    // Track positions are in pixels of a 1024-wide design scaled to the screen: 15 * 800 / 1024 is
    // 11.72.
    EXPECT_FLOAT_EQ(s->GetTrackStart(), 15.0f * 800 / 1024);
    EXPECT_FLOAT_EQ(s->GetTrackEnd(), 193.0f * 800 / 1024);
    EXPECT_EQ(s->GetName(), "menu\\element-scroller.dds");
    ASSERT_NE(s->GetThumb(), nullptr);
    EXPECT_EQ(s->GetThumb()->GetId(), 22);
    // The thumb moves from its created place to the track when drawn, so the frame must come
    // before the rect is read: 100 + 11.72, truncated, is 111.
    Frame([&](IDirect3DDevice3* d) { s->Draw(d, 0, 0, true); });
    EXPECT_EQ(s->GetThumb()->GetRect().left, 111);
    EXPECT_EQ(s->GetThumb()->GetRect().top, 306);
    EXPECT_EQ(s->GetThumb()->GetRect().right, 135);
}

TEST_F(Slider, SetValueClampsAndPlacesTheThumb) {
    LUSlider* s = Make(new LUSlider(9, RECT{100, 300, 400, 340}, &dialog));
    // Track start and offset are truncated separately: at 500 the offset is 69.53, giving 100 + 11
    // + 69 = 180, where truncating the whole sum would give 181.
    struct Case {
        int v, value, thumbLeft;
    } cases[] = {{-50, 0, 111}, {0, 0, 111}, {500, 500, 100 + 11 + 69}, {1000, 1000, 250}, {1500, 1000, 250}};
    for (const Case& c : cases) {
        s->SetValueAndThumb(c.v);
        EXPECT_EQ(s->GetValue(), c.value) << c.v;
        Frame([&](IDirect3DDevice3* d) { s->Draw(d, 0, 0, true); });
        EXPECT_EQ(s->GetThumb()->GetRect().left, c.thumbLeft) << c.v;
    }
}

TEST_F(Slider, TheThumbKeepsOneSkinAndIsDrawnWhereItStands) {
    // Plain red, so the pixel checks below can tell the thumb from the black around it.
    Load("menu\\windRose.dds", 8, 8, [](int, int, int) { return 0xFFFF0000u; });
    LUSlider* s = Make(new LUSlider(9, RECT{0, 0, 300, 40}, &dialog));
    Frame([&](IDirect3DDevice3* d) { s->Draw(d, 0, 0, true); });
    const LUMShapeBase* skin = s->GetThumb()->GetShape();
    ASSERT_NE(skin, nullptr);
    // The thumb covers rows 6 to 24 and 24 columns from its left edge: 11 at 0, 80 at 500.
    const struct {
        // 500 comes twice to cover a redraw without a move, and the last case brings the thumb
        // back.
        int v, left;
    } cases[] = {{0, 11}, {500, 80}, {500, 80}, {0, 11}};
    for (const auto& c : cases) {
        s->SetValueAndThumb(c.v);
        Frame([&](IDirect3DDevice3* d) { s->Draw(d, 0, 0, true); });
        ASSERT_EQ(s->GetThumb()->GetRect().left, c.left) << c.v;
        EXPECT_EQ(s->GetThumb()->GetShape(), skin) << "moved, not made anew each frame";
        // Column 23 lies in the thumb at 11 to 35 and column 92 in the one at 80 to 104, so each
        // check also proves that the old place is empty.
        EXPECT_EQ(Is(23, 15, 255, 0, 0), c.left == 11) << c.v;
        EXPECT_EQ(Is(92, 15, 255, 0, 0), c.left == 80) << c.v;
        EXPECT_TRUE(Is(c.left + 2, 4, 0, 0, 0)) << "nothing above it";
    }
}

TEST_F(Slider, DragPastTheEndAndReleaseOutside) {
    LUSlider* s = Make(new LUSlider(9, RECT{100, 300, 400, 340}, &dialog));
    Grab();
    EXPECT_EQ(Count(LUEVT_THUMBGRAB), 1);
    EXPECT_TRUE(s->IsDragging());
    // The slider holds the capture, not its thumb, which is why moves far outside both still reach
    // it.
    EXPECT_EQ(dialog.GetCapture(), s);

    // Grabbed 10 px right of the thumb's left edge: x - 10 - 100 - 11.72 over 0.139 px a value.
    dialog.OnMouseMove(191, 10, 0);
    EXPECT_EQ(s->GetValue(), 498);  // 69.28 / 0.139, truncated
    dialog.OnMouseMove(790, 590, 0);
    // 790 works out to a value of about 4805, which is clamped to the maximum.
    EXPECT_EQ(s->GetValue(), 1000);
    Frame([&](IDirect3DDevice3* d) { s->Draw(d, 0, 0, true); });
    EXPECT_EQ(s->GetThumb()->GetRect().left, 250) << "stops at the track's end";
    EXPECT_EQ(Count(LUEVT_CHANGE), 2);

    // The release is outside the slider and must still end the drag and give up the capture.
    dialog.OnLButtonUp(5, 5, 0);
    EXPECT_FALSE(s->IsDragging());
    EXPECT_EQ(dialog.GetCapture(), nullptr);
    dialog.OnMouseMove(150, 10, 0);
    EXPECT_EQ(s->GetValue(), 1000) << "moves after the release do not drag";
}

TEST_F(Slider, EveryMoveOverItNotifiesAChange) {
    LUSlider* s = Make(new LUSlider(9, RECT{100, 300, 400, 340}, &dialog));
    // This point is on the slider but right of the thumb, and no button is down. A change is
    // reported although the value stays 0, so a parent must not take the event as proof of a new
    // value.
    dialog.OnMouseMove(300, 320, 0);
    dialog.OnMouseMove(301, 320, 0);
    EXPECT_EQ(Count(LUEVT_CHANGE), 2);
    EXPECT_EQ(s->GetValue(), 0);
    EXPECT_FALSE(s->IsDragging());
}

TEST_F(Slider, MusicVolumeFollowsOnlyADrag) {
    LUMusicSlider* s = Make(new LUMusicSlider(9, RECT{100, 300, 400, 340}, &dialog));
    s->SetValueAndThumb(300);
    EXPECT_TRUE(audio.music.empty()) << "owners placing the thumb change no volume";
    Grab();
    // During a drag even a value set from code reaches the volume, as a fraction of the maximum:
    // 250 / 1000. The grab itself adds no entry.
    s->SetValueAndThumb(250);
    ASSERT_EQ(audio.music.size(), 1u);
    EXPECT_FLOAT_EQ(audio.music[0], 0.25f);
}

TEST_F(Slider, SoundPreviewAtEachTwentiethCrossed) {
    LUSoundSlider* s = Make(new LUSoundSlider(9, RECT{100, 300, 400, 340}, &dialog, "Clicks"));
    s->SetValue(120);
    EXPECT_TRUE(audio.cues.empty() && audio.effects.empty()) << "nothing outside a drag";
    Grab();
    // A twentieth of the range is 50. A preview is due when a move passes a multiple of 50 or
    // lands on one from either side, as 140 to 150 and 160 to 150 do. Staying at 150 gives none,
    // and 10 to 990 gives one although it passes nineteen.
    struct Case {
        int from, to;
        size_t previews;
    } cases[] = {{120, 180, 1}, {160, 190, 0}, {140, 150, 1}, {180, 120, 1}, {190, 160, 0},
                 {160, 150, 1}, {150, 150, 0}, {10, 990, 1}};
    for (const Case& c : cases) {
        s->SetValue(c.from);
        // Setting the starting value happens within the drag and may itself preview, so the
        // records are emptied after it.
        audio.cues.clear();
        audio.effects.clear();
        s->SetValue(c.to);
        EXPECT_EQ(audio.cues.size(), c.previews) << c.from << " -> " << c.to;
        ASSERT_EQ(audio.effects.size(), c.previews);
        if (c.previews) {
            EXPECT_EQ(audio.cues[0], "Clicks");
            // The volume is that of the new value, not of the multiple crossed: 120 to 180 plays
            // at 0.18.
            EXPECT_FLOAT_EQ(audio.effects[0], float(c.to) / 1000.0f);
        }
    }
}

}  // namespace
