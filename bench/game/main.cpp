// Starts the real game at 800 x 600 x 32 and plays it through by posted window messages at the
// screens' design positions (1024 x 768 layout): the main menu, New game, a typed name, a nation,
// one ship dragged by hand and Auto set for the rest, Next, the wait box, a battle fired from the
// map until it ends, the end screen, back to the main menu, Exit. Fails if any step does not
// happen. Prints the CPU the settled main menu takes over 5 s with presents paced to the display,
// the start-up time, the battle's frame time, frame counts, the loop's wall time, peak memory and
// the battle's result; writes screenshots of the main menu and a battle frame. Everything but the
// idle menu runs unpaced (BRINEWAR_VSYNC=0), so its frames come as fast as they are drawn.
//
// SDL_VIDEODRIVER=offscreen (or under Xvfb) SDL_AUDIODRIVER=dummy build/bin/game [screenshot
// folder, default build/]. The game's data are the ones beside the program.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <IL/il.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "ScreenPoints.h"
#include "Lum/dialogs/dialoggameui.h"
#include "Lum/dialogs/dialogmap.h"
#include "Lum/ludialog.h"
#include "game/Battle.h"
#include "game/BattleField.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds since the kernel started this process, so start-up counts from exec, not main.
double MsSinceProcessStart()
{
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            startTicks = std::stoull(field);
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return (uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void SetPacing(bool on) { setenv("BRINEWAR_VSYNC", on ? "1" : "0", 1); }

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) * 0.5;
}

using namespace ScreenPoints;

class Road {
public:
    explicit Road(const std::string& shots) : m_strShots(shots) {}

    std::vector<GameHarness::Step> Steps();

    double firstMenuMs = -1;
    double idleMenuCores = -1;
    DWORD roadFirstFrame = 0;
    Clock::time_point firstFrame, lastFrame;
    std::vector<double> battleFrameMs;
    bool menuShot = false, battleShot = false;
    std::string result = "none";

private:
    bool FireAtTheNextShip(GameHarness& g);
    // The screen point of each enemy cell on the map, found through the map's own hit test.
    void MapCells(GameHarness& g);

    std::string m_strShots;
    std::vector<POINT> m_Cells = std::vector<POINT>(100, POINT{-1, -1});
    int m_nShots = 0;
    int m_nBattleFrames = 0;
    Clock::time_point m_IdleStart;
    double m_fIdleCpuStart = -1;
};

void Road::MapCells(GameHarness& g)
{
    LUDialogMap* map = g_pGameUI ? g_pGameUI->GetMap() : nullptr;
    if (!map)
        return;
    for (int y = 0; y < static_cast<int>(g.m_nHeight); ++y)
        for (int x = 0; x < static_cast<int>(g.m_nWidth); ++x) {
            int cx = -1, cy = -1;
            if (map->CellAt(x, y, &cx, &cy) && m_Cells[cx + 10 * cy].x < 0)
                m_Cells[cx + 10 * cy] = POINT{x + 3, y + 3};
        }
}

// The benchmark measures frames, not play: it aims at the enemy's ships, so the battle is short.
bool Road::FireAtTheNextShip(GameHarness& g)
{
    if (!g_pBattle || Battle::turnState != Battle::PlayerToShoot || Battle::gameOver)
        return false;
    if (m_Cells[0].x < 0)
        MapCells(g);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const BattleCell& cell = Battle::opponentField->Cell(x, y);
            if (!cell.ship || cell.state != Untouched || m_Cells[x + 10 * y].x < 0)
                continue;
            g.MoveTo(m_Cells[x + 10 * y].x, m_Cells[x + 10 * y].y);
            g.Click(m_Cells[x + 10 * y].x, m_Cells[x + 10 * y].y);
            ++m_nShots;
            return true;
        }
    return false;
}

std::vector<GameHarness::Step> Road::Steps()
{
    return {
        {"the first menu frame", [this](GameHarness& g) {
             if (g.m_nFramesPresented < 1 || g.CurrentDialog() != DLG_MAINMENU)
                 return false;
             firstMenuMs = MsSinceProcessStart();
             return true;
         }},
        {"the idle menu, paced, for 5 s",
            [this](GameHarness& g) {
                if (m_fIdleCpuStart < 0) {
                    if (!g.DialogSettled(DLG_MAINMENU))
                        return false;
                    SetPacing(true);
                    m_IdleStart = Clock::now();
                    m_fIdleCpuStart = CpuSeconds();
                    return false;
                }
                const double wall = std::chrono::duration<double>(Clock::now() - m_IdleStart).count();
                if (wall < 5.0)
                    return false;
                idleMenuCores = (CpuSeconds() - m_fIdleCpuStart) / wall;
                SetPacing(false);
                // The road's figures count from here, unpaced.
                firstFrame = Clock::now();
                roadFirstFrame = g.m_nFramesPresented;
                return true;
            },
            100000},
        GameHarness::After("the menu settles", 30,
            [this](GameHarness& g) {
                menuShot = g.SaveBackBuffer(m_strShots + "/screenshot_menu.png");
                g.Click(kNewGame);
            }),
        {"the new game screen", [](GameHarness& g) { return g.DialogSettled(DLG_NEWGAME); }},
        GameHarness::After("a name typed", 5,
            [](GameHarness& g) {
                g.Click(kNameEdit);
                g.Type("Benchmark");
            }),
        GameHarness::After("its Next", 5, [](GameHarness& g) { g.Click(kNameNext); }),
        {"the nation screen", [](GameHarness& g) {
             return g.GetPlayerName() == "Benchmark" && g.DialogSettled(DLG_SELECTFLAG);
         }},
        GameHarness::After("England", 5, [](GameHarness& g) { g.Click(kEngland); }),
        GameHarness::After("its Next", 5, [](GameHarness& g) { g.Click(kFlagNext); }),
        {"the placement screen", [](GameHarness& g) {
             return g.GetPlayerNation() == NATION_ENGLAND && g.DialogSettled(DLG_SELECTSHIPS);
         }},
        GameHarness::After("a yacht picked up", 5,
            [](GameHarness& g) { g.DragTo(kFirstYacht, kFieldA1); }),
        GameHarness::After("dropped on A1", 5, [](GameHarness& g) { g.LeftUp(kFieldA1); }),
        GameHarness::After("Auto set", 5, [](GameHarness& g) { g.Click(kAutoSet); }),
        GameHarness::After("its Next", 5, [](GameHarness& g) { g.Click(kShipsNext); }),
        {"the wait box and the battle", [](GameHarness& g) {
             return g.m_nAppState == APPSTATE_BATTLE && g_pBattle && g.GetPlayerFleet() &&
                 g.GetPlayerFleet()->size() == 10;
         }},
        {"the battle fired from the map to its end",
            [this](GameHarness& g) {
                if (g.m_nAppState == APPSTATE_GAMEOVER) {
                    result = g.CurrentDialog() == DLG_ENDGAME_WON ? "won" : "lost";
                    return true;
                }
                if (g.m_nAppState != APPSTATE_BATTLE)
                    return false;
                battleFrameMs.push_back(g.m_fFrameTime);
                if (++m_nBattleFrames % 4 == 0)
                    FireAtTheNextShip(g);
                if (m_nShots == 3 && m_nBattleFrames % 4 == 2)
                    battleShot = g.SaveBackBuffer(m_strShots + "/screenshot_battle.png");
                return false;
            },
            20000},
        {"the end screen", [this](GameHarness& g) {
             return g.DialogSettled(result == "won" ? DLG_ENDGAME_WON : DLG_ENDGAME_LOST);
         }},
        GameHarness::After("its main menu button", 5, [](GameHarness& g) { g.Click(kEndMainMenu); }),
        {"the main menu again", [](GameHarness& g) {
             return g.m_nAppState == APPSTATE_MENU && g.DialogSettled(DLG_MAINMENU);
         }},
        GameHarness::After("Exit", 30, [](GameHarness& g) { g.Click(kExit); }),
        {"the exit question", [](GameHarness& g) { return g.DialogSettled(DLG_EXIT); }},
        GameHarness::After("Yes", 5,
            [this](GameHarness& g) {
                lastFrame = Clock::now();
                g.Click(kExitYes);
            }),
        {"the game quits", [this](GameHarness&) {
             lastFrame = Clock::now();
             return false;
         }},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path();
    const std::string shots = argc > 1 ? fs::absolute(argv[1]).string() : build.string();
    fs::create_directories(shots);
    // The high scores go into the working folder: keep this run's win out of a player's table.
    const fs::path scratch = fs::temp_directory_path() / ("brinewar_bench_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    fs::current_path(scratch);
    SetPacing(false);
    CoInitialize(nullptr);
    ilInit();
    Road road(shots);
    int status = 0;
    size_t reached = 0, steps = 0;
    std::string failed;
    DWORD frames = 0;
    {
        GameHarness game;
        std::vector<GameHarness::Step> list = road.Steps();
        steps = list.size();
        status = game.Play(std::move(list));
        reached = game.StepReached();
        failed = game.FailedStep();
        frames = game.m_nFramesPresented;
    }
    ilShutDown();
    CoUninitialize();
    fs::current_path(build);
    fs::remove_all(scratch);

    if (status != 0 || !failed.empty() || reached + 1 != steps) {
        std::fprintf(stderr, "FAILED: %s (exit status %d, step %zu of %zu)\n",
            failed.empty() ? "the game ended early" : ("\"" + failed + "\" did not happen").c_str(), status,
            reached + 1, steps);
        return 1;
    }
    if (!road.menuShot || !road.battleShot) {
        std::fprintf(stderr, "FAILED: the screenshots could not be written into %s\n", shots.c_str());
        return 1;
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("idle menu cpu: %.2f\n", road.idleMenuCores);
    std::printf("start to first menu frame ms: %.1f\n", road.firstMenuMs);
    std::printf("battle frame ms: %.2f\n", Median(road.battleFrameMs));
    std::printf("battle frames: %zu\n", road.battleFrameMs.size());
    std::printf("frames: %lu\n", static_cast<unsigned long>(frames - road.roadFirstFrame));
    std::printf("frame loop ms: %.0f\n",
        std::chrono::duration<double, std::milli>(road.lastFrame - road.firstFrame).count());
    std::printf("peak MB: %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::printf("battle result: %s\n", road.result.c_str());
    return 0;
}
