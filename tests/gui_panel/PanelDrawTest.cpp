// The panel and the map drawn headless at 800 x 600 with the generated resources: flags, map cells,
// aim mark, fleet icons and the sand by their pixels, and every text by its contrast.
#include <gtest/gtest.h>

#include <cstdio>

#include "Lum/controls/lufleetpanel.h"
#include "PanelFrame.h"

namespace {

constexpr int kSeaR = 0x1E, kSeaG = 0x4A, kSeaB = 0x6E;

bool IsSea(const uint8_t* p) {
    return std::abs(p[0] - kSeaR) <= 6 && std::abs(p[1] - kSeaG) <= 6 && std::abs(p[2] - kSeaB) <= 6;
}

TEST_F(PanelFrame, TheMapDrawsEachCodeAndTheAimMark) {
    // Own cells from (533, 35), enemy cells from (660, 35), 11.72 pixels apart; pictures 11 wide.
    int own[100] = {}, enemy[100] = {};
    own[1] = LUDialogMap::CELL_MISS;
    own[2] = LUDialogMap::CELL_HIT;
    own[3] = LUDialogMap::CELL_SHIP;
    enemy[1] = LUDialogMap::CELL_MISS;
    enemy[2] = LUDialogMap::CELL_HIT;
    rig->panel->SetMapGrids(own, enemy);
    rig->panel->ResetMapAim(true);
    rig->panel->SetMapAim(5, 5);
    Frame();
    Save("panel_map_800x600");
    EXPECT_TRUE(Near(533, 40, 0, 0, 255, 10)) << "own untouched cell: blue outline";
    EXPECT_TRUE(Near(660, 40, 255, 0, 0, 10)) << "enemy untouched cell: red outline";
    EXPECT_TRUE(Near(549, 40, 20, 41, 89, 30)) << "own miss";
    EXPECT_TRUE(Near(676, 40, 20, 41, 89, 30)) << "enemy miss";
    EXPECT_TRUE(Near(561, 41, 217, 13, 13, 50)) << "own hit";
    EXPECT_TRUE(Near(688, 41, 217, 13, 13, 50)) << "enemy hit";
    EXPECT_TRUE(Near(573, 40, 73, 66, 55, 30)) << "own ship";
    EXPECT_TRUE(Near(718, 98, 255, 230, 25, 40)) << "aim mark on enemy (5, 5)";

    rig->panel->ResetMapAim(false);
    rig->panel->SetMapAim(5, 5);
    Frame();
    EXPECT_FALSE(Near(718, 98, 255, 230, 25, 40)) << "no mark while the player may not shoot";
    rig->Map().SetVisible(false);
    Frame();
    EXPECT_TRUE(IsSea(At(600, 80))) << "a hidden map leaves the sea";
}

TEST_F(PanelFrame, TheOpponentsFlagIsThePlayersMirroredAndNeutralShowsNoFlag) {
    // The flags stand above the strip from y 478; the player's spans x 146-246, the opponent's 557-657.
    const int row = 485;
    rig->panel->SetNations(nullptr, 1, 1);
    Frame();
    Save("panel_flags_800x600");
    // Both rectangles are truncated to whole pixels apart, so a sharp edge may land one pixel over.
    const auto alike = [](const uint8_t* a, const uint8_t* b) {
        return std::abs(a[0] - b[0]) <= 24 && std::abs(a[1] - b[1]) <= 24 && std::abs(a[2] - b[2]) <= 24;
    };
    int differsFromOwnMirror = 0;
    for (int k = 3; k < 97; ++k) {
        const uint8_t* player = At(146 + k, row);
        EXPECT_TRUE(alike(player, At(656 - k, row)) || alike(player, At(655 - k, row)) ||
                    alike(player, At(657 - k, row)))
            << "column " << k;
        differsFromOwnMirror += !alike(player, At(245 - k, row));
    }
    EXPECT_GT(differsFromOwnMirror, 20) << "a flag whose mirror image differs from it";
    EXPECT_FALSE(IsSea(At(196, row)));

    // Neutral, and nations no flag belongs to (a peer may send anything), show no flag: plain dark
    // wood fills the window, so the scene does not show through it.
    for (const auto& nations : {std::make_pair(5, 5), std::make_pair(9, -2)}) {
        rig->panel->SetNations(nullptr, nations.first, nations.second);
        Frame();
        EXPECT_TRUE(Near(196, row, 0x2B, 0x1D, 0x12, 6)) << nations.first;
        EXPECT_TRUE(Near(607, row, 0x2B, 0x1D, 0x12, 6)) << nations.second;
    }
}

TEST_F(PanelFrame, TheFleetPanelDrawsOnlyShipsAfloat) {
    // Galleon rows at y 295; the enemy's from x 741 leftward by 58 pixels, the player's from x 3.
    int own[4] = {4, 3, 2, 1}, enemy[4] = {4, 3, 1, 1};
    rig->panel->SetFleetCounts(own, enemy);
    Frame();
    EXPECT_TRUE(IsSea(At(768, 322))) << "hidden until its button is clicked";
    rig->panel->GetFleetPanel()->ToggleVisible();
    Frame();
    Save("panel_fleet_800x600");
    EXPECT_FALSE(IsSea(At(768, 322))) << "the enemy galleon afloat, rightmost";
    EXPECT_TRUE(IsSea(At(709, 322))) << "the sunk one beside it";
    EXPECT_FALSE(IsSea(At(30, 322)));
    EXPECT_FALSE(IsSea(At(88, 322)));
}

TEST_F(PanelFrame, TextsStandWhereTheyBelongAndRead) {
    rig->panel->SetNations(nullptr, 1, 3);
    Frame();
    Save("panel_800x600");
    const auto& plain = rig->host.plain;
    ASSERT_EQ(plain.size(), 4u);
    const struct {
        const char* text;
        int designX, designY;
        D3DCOLOR colour;
    } lines[] = {{"Nadia", 320, 642, 0xFF0000FFu},
                 {"Computer", 700, 642, 0xFFFF0000u},
                 {"0", 467, 660, 0xFF0000FFu},
                 {"0", 556, 660, 0xFFFF0000u}};
    for (size_t i = 0; i < 4; ++i) {
        const LUPoint at = LUPoint::FromDesign(lines[i].designX, lines[i].designY);
        EXPECT_EQ(plain[i].text, lines[i].text);
        EXPECT_FLOAT_EQ(plain[i].x, float(at.x)) << lines[i].text;
        EXPECT_FLOAT_EQ(plain[i].y, float(at.y)) << lines[i].text;
        EXPECT_EQ(plain[i].colour, lines[i].colour) << lines[i].text;
        EXPECT_EQ(plain[i].flags, 1u);
        EXPECT_EQ(plain[i].fontId, 1);
    }
    const auto& scaled = rig->host.texts;
    ASSERT_EQ(scaled.size(), 2u);
    EXPECT_EQ(scaled[0].text, "Portugal");
    EXPECT_EQ(scaled[1].text, "England");
    // Design offsets 232 and 794 across, 56 down from the strip's top-left at (0, 492).
    EXPECT_FLOAT_EQ(scaled[0].x, 181.0f);
    EXPECT_FLOAT_EQ(scaled[1].x, 620.0f);
    EXPECT_FLOAT_EQ(scaled[0].y, 492.0f + 43.0f);
    for (const auto& t : scaled) {
        EXPECT_EQ(t.colour, 0xFF206E01u);
        EXPECT_EQ(t.flags, 0x11u);
        EXPECT_FLOAT_EQ(t.factorX, 0.8f);
    }

    for (const TextReading& r : ReadTexts()) {
        std::printf("text \"%s\": %d pixels, %d of its own colour, contrast %.2f (least %.2f)\n", r.text.c_str(),
                    r.ink, r.trueInk, r.mean, r.worst);
        EXPECT_GT(r.trueInk, 15) << r.text << " drawn in its own colour";
        EXPECT_GE(r.worst, 4.5) << r.text;
    }
}

TEST_F(PanelFrame, TheSandRunsInItsSlot) {
    // The strip lies at x 700-703, y 559-577.
    Frame();
    const uint8_t* sand = At(701, 568);
    EXPECT_GT(sand[0], sand[2] + 40) << "warm sand, not the slot behind it";
    EXPECT_GT(sand[0], 120);
}

}  // namespace
