// The names on the panel over every flag: each glyph pixel read against what lies under it, for
// names as long as the name screen takes, and the flag's window filled when a side has no nation.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Lum/lufont.h"
#include "PanelFrame.h"

namespace {

// The name screen takes a name while it and its caret stay under 0.27 of the screen's width in
// font 0. Of the names it takes, the one of a single letter repeated that is widest in the
// panel's font 1 is as wide as any it takes.
std::string WidestName(const LUFont& nameFont, const LUFont& panelFont, int screenWidth) {
    std::string widest;
    for (char c = '!'; c < 127; ++c) {
        std::string name;
        while (int((nameFont.GetTextWidth((name + c + "_").c_str()))) * 100 < screenWidth * 27) name += c;
        if (panelFont.GetTextWidth(name.c_str()) > panelFont.GetTextWidth(widest.c_str())) widest = name;
    }
    return widest;
}

bool IsSea(const uint8_t* p) {
    return std::abs(p[0] - 0x1E) <= 6 && std::abs(p[1] - 0x4A) <= 6 && std::abs(p[2] - 0x6E) <= 6;
}

TEST_F(PanelFrame, NamesReadOverEveryFlagAndNoWindowIsEmpty) {
    LUFont nameFont("menu\\font.dds", "menu\\font.dds.sz", float(kWidth) / 1024.0f, float(kHeight) / 768.0f);
    ASSERT_GE(nameFont.Load(), 0);
    const std::string widest = WidestName(nameFont, *rig->host.Font(1), kWidth);
    ASSERT_GE(widest.size(), 8u);
    struct Case {
        int player, opponent;
        std::string playerName, opponentName;
        const char* shot;
    } const cases[] = {
        {3, 2, widest, widest, nullptr},
        {3, 2, "Wilhelmina", "Computer", "panel_england_800x600"},
        {2, 3, "Nadia", "Computer", nullptr},
        {3, 3, "ym", "Computer", nullptr},
        {5, 5, widest, widest, nullptr},
        {5, 5, "Wilhelmina", "Computer", "panel_no_nation_800x600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerName + " of " + std::to_string(c.player) + " against " + c.opponentName + " of " +
                     std::to_string(c.opponent));
        rig->game.SetPlayerName(c.playerName);
        rig->game.SetOpponentName(c.opponentName);
        rig->panel->SetNations(nullptr, c.player, c.opponent);
        Frame();
        if (c.shot) Save(c.shot);
        // The flags' windows: design (188, 613)-(316, 677) and its mirror, above the strip here.
        for (int x = 150; x < 246; x += 8) {
            EXPECT_FALSE(IsSea(At(x, 485))) << "the player's window at " << x;
            EXPECT_FALSE(IsSea(At(800 - x, 485))) << "the opponent's window at " << 800 - x;
        }
        for (const TextReading& r : ReadTexts()) {
            std::printf("text \"%s\": %d glyph pixels, least contrast %.2f\n", r.text.c_str(), r.ink, r.worst);
            EXPECT_GT(r.ink, 10) << r.text;
            EXPECT_GE(r.worst, 4.5) << r.text;
        }
    }
}

}  // namespace
