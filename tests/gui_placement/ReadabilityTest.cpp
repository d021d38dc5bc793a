// Every text of the placement screen reads at 800 x 600: each text's contrast against every pixel
// under its glyphs, with a ship being dragged over a cell that touches another ship. Each text is
// drawn alone on a frame otherwise without text, so its own pixels and what lies under them are
// told apart exactly. The frame is also written to build/screens for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "../gui_options/TextContrast.h"
#include "PlacementScreen.h"
#include "TextProbe.h"
#include "Lum/controls/lubutton.h"
#include "game/CShipLayout.h"
#include "game/Random.h"

namespace {

// The caption colour of a disabled button, which need not read.
const D3DCOLOR kDisabledCaption = 0xFF8C5D08u;

struct Reading {
    std::string text;
    int pixels = 0;
    double median = 0.0;  // against the median luminance under the text's pixels
    double worst = 0.0;   // against the brightest or darkest pixel under them, whichever is worse
};

class Readability : public PlacementScreen {
protected:
    // Each text drawn alone in white and then in black: where the two frames differ by half or more,
    // the glyphs cover the pixel at least half, whatever lies under it.
    std::vector<Reading> MeasureTexts() {
        LUHost* own = LUHost::Current();
        TextProbe probe(*system);
        LUHost::SetCurrent(&probe);
        probe.only = TextProbe::NONE;
        Render();
        const std::vector<uint8_t> bare = pixels;
        const std::vector<TextProbe::Text> texts = probe.drawn;
        std::vector<Reading> readings;
        for (size_t k = 0; k < texts.size(); ++k) {
            if (texts[k].colour == kDisabledCaption) continue;
            probe.only = int(k);
            probe.paint = 0xFFFFFFFFu;
            probe.drawn.clear();
            Render();
            const std::vector<uint8_t> white = pixels;
            probe.paint = 0xFF000000u;
            probe.drawn.clear();
            Render();
            readings.push_back(Read(texts[k], bare, white));
        }
        probe.paint = 0;
        LUHost::SetCurrent(own);
        return readings;
    }

    Reading Read(const TextProbe::Text& text, const std::vector<uint8_t>& bare, const std::vector<uint8_t>& white) const {
        const D3DCOLOR c = text.colour;
        const double ink = TextContrast::Luminance(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
        std::vector<double> under;
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (white[i + 1] - pixels[i + 1] >= 128) under.push_back(TextContrast::Luminance(bare[i], bare[i + 1], bare[i + 2]));
        Reading r;
        r.text = text.text;
        r.pixels = int(under.size());
        if (under.empty()) return r;
        std::sort(under.begin(), under.end());
        const auto ratio = [ink](double ground) {
            return (std::max(ink, ground) + 0.05) / (std::min(ink, ground) + 0.05);
        };
        r.median = ratio(under[under.size() / 2]);
        r.worst = std::min(ratio(under.front()), ratio(under.back()));
        return r;
    }
};

TEST_F(Readability, EveryTextReadsWhileAShipIsDraggedOverATouchingCell) {
    DragFromDock(0, 1, 1);
    DragFromDock(1, 4, 6);
    Press(CentreOf(Dock(6)));
    MoveTo(CellCentre(2, 3));
    Render();
    ASSERT_FALSE(dialog->m_Fleet[6]->placed) << "the yacht touches the galley";
    Save("placement_dragging_touching.png");
    const std::vector<Reading> readings = MeasureTexts();
    EXPECT_GE(readings.size(), 15u) << "title, seven help lines, four captions and the enabled buttons";
    for (const Reading& r : readings) {
        std::printf("contrast %-26s median %5.2f worst %5.2f (%d pixels)\n", ("\"" + r.text + "\"").c_str(), r.median,
                    r.worst, r.pixels);
        EXPECT_GT(r.pixels, 20) << r.text << " is drawn";
        EXPECT_GE(r.worst, 4.5) << r.text;
    }
    Release(CellCentre(2, 3));
}

TEST_F(Readability, NextReadsOnceItIsEnabled) {
    Random::Seed(3);
    Click(ChildWithCaption("Auto set"));
    MoveTo(CellCentre(5, 5));
    Render();
    ASSERT_TRUE(dialog->GetNextButton()->IsEnabled());
    Save("placement_auto_set.png");
    int seen = 0;
    for (const Reading& r : MeasureTexts()) {
        if (r.text != "Next") continue;
        ++seen;
        std::printf("contrast \"Next\" median %5.2f worst %5.2f (%d pixels)\n", r.median, r.worst, r.pixels);
        EXPECT_GE(r.worst, 4.5);
    }
    EXPECT_EQ(seen, 1);
}

}  // namespace
