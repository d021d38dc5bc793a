// A display-mode change asked for from the options while a battle waits behind the menu: the
// device and everything made with it are made anew before the frame draws (every texture read
// again from the archive, pixel for pixel as before), the battle is kept, and it goes on drawing
// at the new size.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameFolder.h"
#include "GameHarness.h"
#include "TextureDigests.h"
#include "Lum/lusystem.h"
#include "game/Battle.h"
#include "game/Camera.h"

namespace {

// The result is a measure of how much is drawn: a cleared screen gives one colour. A failed read
// gives 0, which also fails the caller's check for more than 100.
size_t DistinctColours(GameHarness& g)
{
    // Both are filled by the read and then left alone, since the count runs over the bytes as one
    // flat row.
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!g.ReadBackBuffer(&width, &height, &rgba))
        return 0;
    std::set<uint32_t> colours;
    // The step is 28 bytes, so pixels 0, 7, 14 and so on are sampled. The test on i + 3 keeps a
    // whole pixel inside the buffer, and an empty buffer gives no colours. The fourth byte is left
    // out of the packed value.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4 * 7)
        colours.insert((uint32_t(rgba[i]) << 16) | (uint32_t(rgba[i + 1]) << 8) | rgba[i + 2]);
    return colours.size();
}

// Gives the position of the first exact match, or calls.size() when there is none. An absent call
// thus compares as later than every recorded one, so a caller that needs it present must check
// against the size.
size_t Index(const std::vector<std::string>& calls, const std::string& call)
{
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == call)
            return i;
    return calls.size();
}

}  // namespace

TEST(GameModeChange, ABattlePausedBehindTheMenuSurvivesANewModeAndDrawsOn)
{
    GameFolder folder("mode_change");
    folder.CopySettings();
    folder.LinkArchive();
    GameHarness game(folder.Path());

    Battle* battle = nullptr;
    RenderContext* context = nullptr;
    int afloat = 0;
    std::vector<std::string> changeFrame;
    std::map<std::string, std::vector<uint64_t>> textures;
    std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_PORTUGAL, NATION_SPAIN),
        {"battle frames, then Escape", [&](GameHarness& g) {
             if (g.frames < 5)
                 return false;
             battle = g_pBattle;
             context = g.GetRenderContext();
             afloat = g.CountOpponentShipsAfloat();
             g.Key(VK_ESCAPE);
             return true;
         }},
        {"in the menu, Apply a new mode", [&](GameHarness& g) {
             if (g.m_nAppState != APPSTATE_MENU)
                 return false;
             const int id = g.ModeId(1024, 768, 32);
             EXPECT_GE(id, 0);
             EXPECT_TRUE(GameSettings::WriteSettings(folder.Path() + "/settings.xml", id, 800, 1000));
             textures = TextureDigests::Take(*g.GetTextureManager());
             g.GetLUSystem()->m_bVideoModeChangeRequested = true;
             g.recordDevice = true;
             return true;
         }},
        {"changed", [&](GameHarness& g) {
             changeFrame = g.deviceCalls;
             g.recordDevice = false;
             g.deviceCalls.clear();
             EXPECT_FALSE(g.GetLUSystem()->IsVideoModeChangeRequested());
             EXPECT_EQ(g.m_nWidth, 1024u);
             EXPECT_EQ(g.m_nHeight, 768u);
             EXPECT_EQ(g_pBattle, battle) << "the battle is kept";
             EXPECT_EQ(g.GetRenderContext(), context) << "its objects hold the one context";
             EXPECT_EQ(context->pDevice, g.m_pDevice);
             EXPECT_EQ(context->pDirect3D, g.m_pDirect3D);
             EXPECT_FLOAT_EQ(g.GetCamera()->m_fViewportWidth, 1024.0f);
             EXPECT_FLOAT_EQ(g.GetCamera()->m_fViewportHeight, 768.0f);
             EXPECT_NE(g_pGameUI, nullptr);
             EXPECT_EQ(g.CountOpponentShipsAfloat(), afloat);
             EXPECT_EQ(TextureDigests::Take(*g.GetTextureManager()), textures);
             g.SetAppState(APPSTATE_BATTLE);
             return true;
         }},
        {"the battle draws on", [](GameHarness& g) {
             if (g.frames < 20)
                 return false;
             int width = 0, height = 0;
             std::vector<uint8_t> rgba;
             EXPECT_TRUE(g.ReadBackBuffer(&width, &height, &rgba));
             EXPECT_EQ(width, 1024);
             EXPECT_EQ(height, 768);
             EXPECT_GT(DistinctColours(g), 100u) << "sky, sea, ships and panel, not a cleared screen";
             EXPECT_EQ(g_pBattle->turnState, Battle::PlayerToShoot);
             return true;
         }},
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");

    // The change comes first in its frame: the device goes and comes back before anything is drawn.
    const size_t deleted = Index(changeFrame, "DeleteDeviceObjects");
    const size_t made = Index(changeFrame, "InitDeviceObjects");
    ASSERT_LT(made, changeFrame.size());
    EXPECT_LT(deleted, made);
    EXPECT_EQ(changeFrame.front(), "frame");
    for (size_t i = 1; i < deleted; ++i)
        EXPECT_EQ(changeFrame[i].find("draw"), std::string::npos) << changeFrame[i];
    EXPECT_LT(made, Index(changeFrame, "BeginScene"));
}
