// The game object made without running: it reads the high scores and nothing else, and the
// globals point at it only while it lives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GameFolder.h"
#include "game/CBrinewar.h"

namespace fs = std::filesystem;

namespace {

// Runs the test inside a folder of its own and goes back however it ends.
struct WorkIn {
    explicit WorkIn(const std::string& folder) : previous(fs::current_path()) { fs::current_path(folder); }
    ~WorkIn() { fs::current_path(previous); }
    fs::path previous;
};

}  // namespace

TEST(GameObject, MadeWithoutRunningItReadsTheHighScoresAlone)
{
    GameFolder folder("construction");
    WorkIn here(folder.Path());
    {
        HighScoreTable scores;
        scores.AddWin("Mary Read", 900);
    }
    ASSERT_TRUE(fs::exists("scores.hi"));
    {
        CBrinewar game;
        EXPECT_EQ(CBrinewar::GetInstance(), &game);
        EXPECT_EQ(g_pBattle, nullptr);
        EXPECT_EQ(g_pGameUI, nullptr);
        EXPECT_STREQ(game.m_HighScores.GetName(0), "Mary Read");
        EXPECT_EQ(game.m_HighScores.GetScore(0), 900u);
        EXPECT_EQ(game.m_nAppState, APPSTATE_NONE);
        EXPECT_EQ(game.GetGameMode(), GAMEMODE_COMPUTER);
        EXPECT_EQ(game.m_nShownPlayerNation, NATION_NEUTRAL);
        EXPECT_EQ(game.m_nShownOpponentNation, NATION_NEUTRAL);
        EXPECT_EQ(game.m_hWnd, nullptr);
        EXPECT_EQ(game.GetLUSystem(), nullptr);
        EXPECT_EQ(game.GetRenderContext(), nullptr);
        EXPECT_EQ(game.CountPlayerShipsAfloat(), 0);
        EXPECT_EQ(game.CountOpponentShipsAfloat(), 0);
        // Safe before anything exists.
        game.EndGame();
        CBrinewar::CameraTopView();
        CBrinewar::ShootAt(3, 4);
    }
    EXPECT_EQ(CBrinewar::GetInstance(), nullptr);
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        files += entry.path().filename() != "scores.hi";
    EXPECT_EQ(files, 0u) << "no file but the high scores is touched";
}
