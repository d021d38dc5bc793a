// Surfaces lost under a running battle: the device is restored, every texture is refilled in
// place (the scene's objects keep what they hold) from its file in the archive, pixel for pixel
// as first loaded, and the frame after draws as before.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "TextureDigests.h"
#include "game/TextureTable.h"
#include "platform/gfx_testing.h"

namespace {

// Lists the surfaces in the table's order with the render target last, so two calls can be
// compared entry by entry.
std::vector<IDirectDrawSurface4*> Surfaces(GameHarness& g)
{
    std::vector<IDirectDrawSurface4*> surfaces;
    for (const TextureEntry& entry : TextureTable::Entries())
        surfaces.push_back(g.GetTextureManager()->GetSurface(entry.name.c_str()));
    surfaces.push_back(g.GetTextureManager()->GetSurface("render"));
    return surfaces;
}

}  // namespace

TEST(GameRestore, LostSurfacesAreRefilledInPlaceAndTheBattleDrawsOn)
{
    GameHarness game;
    std::vector<IDirectDrawSurface4*> before;
    std::map<std::string, std::vector<uint64_t>> loaded;
    std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_FRANCE, NATION_ENGLAND),
        {"a frame, then the surfaces are lost", [&](GameHarness& g) {
             if (g.frames < 5)
                 return false;
             before = Surfaces(g);
             loaded = TextureDigests::Take(*g.GetTextureManager());
             // Lost surfaces come back empty: only a refill brings the pictures back.
             EXPECT_TRUE(TextureDigests::Wipe(*g.GetTextureManager()));
             EXPECT_NE(TextureDigests::Take(*g.GetTextureManager()), loaded);
             PlatformInjectSurfaceLost(1);
             return true;
         }},
        {"restored", [](GameHarness& g) {
             for (const std::string& e : g.events)
                 if (e == "RestoreDeviceObjects")
                     return true;
             return false;
         }},
        {"drawing on", [&](GameHarness& g) {
             if (g.frames < 12)
                 return false;
             EXPECT_EQ(Surfaces(g), before);
             EXPECT_EQ(TextureDigests::Take(*g.GetTextureManager()), loaded);
             for (const TextureEntry& entry : TextureTable::Entries()) {
                 const TexRecord* record = g.GetTextureManager()->Find(entry.name.c_str());
                 EXPECT_NE(record, nullptr) << entry.name;
                 if (!record)
                     continue;
                 EXPECT_EQ(record->source.files, &g.GetFileSystem()) << entry.name;
                 EXPECT_EQ(record->source.file, entry.file) << entry.name;
             }
             EXPECT_TRUE(g.GetFileSystem().IsArchive());
             EXPECT_NE(g_pBattle, nullptr);
             return true;
         }},
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
    EXPECT_EQ(game.m_bFatal, 0);
    size_t nonNull = 0;
    for (IDirectDrawSurface4* t : before)
        nonNull += t != nullptr;
    EXPECT_EQ(nonNull, before.size()) << "every texture of the table was loaded";
}
