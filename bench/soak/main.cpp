// Soaks the game under AddressSanitizer and UBSan with leak checking: 1,000 whole battles of
// rules and effects with no drawing, then 20 whole battles through the game class with every frame
// drawn headless and the surfaces lost at random frames (each loss restored, the battle going on).
// Each group of battles runs in a child process of its own, so a crash is counted instead of
// ending the soak, and the leak check at each child's exit is summed. Prints
//   battles: N / crashes: 0 / leaked bytes: X / restores survived: N / peak MB: X
// SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/bin/soak [rule battles] [drawn battles] [jobs]
// (jobs: children run at once, 4 by default).
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GameHarness.h"
#include "game/Battle.h"
#include "game/BattleField.h"
#include "game/CShipLayout.h"
#include "game/Camera.h"
#include "game/FleetPlacement.h"
#include "game/Random.h"
#include "game/SceneEffects.h"
#include "platform/gfx_testing.h"

namespace {

const float kDt = 1.0f / 30.0f;
const int kRuleBattlesPerChild = 100;

// ---- In the child: the battles themselves ----

int g_ended = 0;
void OnFleetStatus(int*, int*) {}
void OnMaps(int*, int*) {}
void OnTurn(bool) {}
void OnHover(int, int) {}
void OnWin(int) { ++g_ended; }
void OnLose() { ++g_ended; }

// A fleet of the game's ten ships laid out at random, as Auto on the placement screen lays it.
struct Fleet {
    Fleet() {
        const int lengths[10] = {4, 3, 3, 2, 2, 2, 1, 1, 1, 1};
        for (int i = 0; i < 10; ++i) owned.push_back(std::make_unique<CShipLayout>(lengths[i], i % 2 == 0));
        for (auto& l : owned) list.push_back(l.get());
        FleetPlacement().AutoSet(list);
    }
    std::vector<std::unique_ptr<CShipLayout>> owned;
    std::vector<CShipLayout*> list;
};

// The player shoots at a random untouched cell, the computer answers by its rules; with every
// effect running but nothing drawn. Returns the battles that ended.
int RuleBattles(int first, int count) {
    Camera camera;
    int ended = 0;
    for (int i = first; i < first + count; ++i) {
        Random::Seed(unsigned(i) + 1);
        Fleet fleet;
        g_ended = 0;
        auto* effects = new SceneEffects(nullptr);
        Battle battle(nullptr, &camera, true, &fleet.list, nullptr, i % 4, (i + 1) % 4, OnFleetStatus, OnMaps, OnTurn,
                      OnHover, OnWin, OnLose, effects);
        for (int frame = 0; frame < 200000 && g_ended == 0; ++frame) {
            int x = 0, y = 0;
            if (Battle::turnState == Battle::PlayerToShoot && !Battle::gameOver && Battle::ChooseComputerTarget(1, &x, &y))
                battle.TryPlayerShot(x, y);
            battle.Update(kDt);
        }
        ended += g_ended > 0;
    }
    return ended;
}

// One battle through the game class, every frame drawn; surfaces are lost on about one frame in
// 90. Half the player's shots go at a ship, half at random, so both sides take turns. Returns the
// restores the battle went on after, or -1 when it did not end.
int DrawnBattle(int seed) {
    // The game keeps its high scores in the working folder: a scratch one, not the caller's.
    std::string scratch = (std::filesystem::temp_directory_path() / "brinewar-soak-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr || chdir(scratch.c_str()) != 0) return -1;
    struct Remove {
        std::string path;
        ~Remove() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removeScratch{scratch};
    std::mt19937 pick(unsigned(seed) * 7919u + 1u);
    Fleet fleet;
    int losses = 0, restores = 0;
    bool ended = false;
    GameHarness game;
    game.onFrame = [&](GameHarness& g) {
        if (!g_pBattle || g.m_nAppState != APPSTATE_BATTLE) return;
        if (pick() % 90 == 0) {
            PlatformInjectSurfaceLost(1);
            ++losses;
        }
    };
    const std::vector<GameHarness::Step> steps = {
        {"battle", [&](GameHarness& g) {
             Random::Seed(unsigned(seed) + 1000);
             g.StartGame(true, &fleet.list, nullptr, seed % 4, (seed + 2) % 4);
             return true;
         }},
        {"played to its end", [&](GameHarness& g) {
             if (g.m_nAppState == APPSTATE_GAMEOVER || (!g_pBattle && g.frames > 10)) {
                 ended = true;
                 return true;
             }
             if (!g_pBattle || Battle::turnState != Battle::PlayerToShoot || Battle::gameOver) return false;
             int x = 0, y = 0;
             bool aimed = false;
             if (pick() % 2 == 0)
                 for (int c = 0; c < 100 && !aimed; ++c) {
                     const BattleCell& cell = Battle::opponentField->Cell(c % 10, c / 10);
                     if (cell.ship && cell.state == Untouched) {
                         x = c % 10, y = c / 10;
                         aimed = true;
                     }
                 }
             if (aimed || Battle::ChooseComputerTarget(1, &x, &y)) g_pBattle->TryPlayerShot(x, y);
             return false;
         }, 60000},
    };
    game.Play(steps);
    for (const std::string& e : game.events) restores += e == "RestoreDeviceObjects";
    std::fprintf(stderr, "drawn battle %d: %d frames, %d losses, %d restores%s\n", seed, game.frames, losses, restores,
                 ended ? "" : ", did not end");
    return ended && game.m_bFatal == 0 ? restores : -1;
}

// ---- In the parent: the children and their reports ----

struct ChildResult {
    bool crashed = false;
    long battles = 0;
    long restores = 0;
    long leaked = 0;
};

// Any report of a sanitizer other than the leak check's, which RunChild reads on its own: an
// error of AddressSanitizer, a finding of UBSan (even one it was told to recover from).
bool HasSanitizerReport(const std::string& stderrText) {
    return stderrText.find("ERROR: AddressSanitizer") != std::string::npos ||
           stderrText.find("runtime error:") != std::string::npos ||
           stderrText.find("SUMMARY: UndefinedBehaviorSanitizer") != std::string::npos;
}

// Runs this program with the arguments, reading its stdout ("battles N", "restores N") and the
// leak check's summary from its stderr, which is passed on.
ChildResult RunChild(const std::vector<std::string>& args) {
    ChildResult result;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) {
        result.crashed = true;
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]), close(err[0]), close(out[1]), close(err[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(out[1]), close(err[1]);
    std::string stdoutText, stderrText;
    // Both pipes are drained together so that neither fills while the other is read.
    for (bool outOpen = true, errOpen = true; outOpen || errOpen;) {
        fd_set fds;
        FD_ZERO(&fds);
        if (outOpen) FD_SET(out[0], &fds);
        if (errOpen) FD_SET(err[0], &fds);
        if (select(std::max(out[0], err[0]) + 1, &fds, nullptr, nullptr, nullptr) < 0) break;
        char buffer[4096];
        if (outOpen && FD_ISSET(out[0], &fds)) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) outOpen = false; else stdoutText.append(buffer, size_t(n));
        }
        if (errOpen && FD_ISSET(err[0], &fds)) {
            const ssize_t n = read(err[0], buffer, sizeof buffer);
            if (n <= 0) errOpen = false; else stderrText.append(buffer, size_t(n));
        }
    }
    close(out[0]), close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    static std::mutex printing;
    {
        std::lock_guard<std::mutex> hold(printing);
        std::fputs(stderrText.c_str(), stderr);
    }
    std::sscanf(stdoutText.c_str(), "battles %ld restores %ld", &result.battles, &result.restores);
    const size_t summary = stderrText.find("SUMMARY: AddressSanitizer: ");
    if (summary != std::string::npos) std::sscanf(stderrText.c_str() + summary, "SUMMARY: AddressSanitizer: %ld", &result.leaked);
    // A leak alone ends the child with the leak check's own status; anything else is a crash.
    const bool leakExit = WIFEXITED(status) && WEXITSTATUS(status) == 23 && summary != std::string::npos;
    result.crashed = !(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || leakExit)) || HasSanitizerReport(stderrText);
    // A battle counts only when it ran to its end without any report: a leak fails its child's too.
    if (result.crashed || result.leaked != 0) result.battles = 0;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--rules") == 0) {
        std::printf("battles %d restores 0\n", RuleBattles(std::atoi(argv[2]), std::atoi(argv[3])));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--drawn") == 0) {
        const int restores = DrawnBattle(std::atoi(argv[2]));
        std::printf("battles %d restores %d\n", restores >= 0 ? 1 : 0, restores >= 0 ? restores : 0);
        return 0;
    }
    const int ruleBattles = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int drawnBattles = argc > 2 ? std::atoi(argv[2]) : 20;
    const int jobs = std::max(1, argc > 3 ? std::atoi(argv[3]) : 4);
    setenv("ASAN_OPTIONS", "detect_leaks=1:exitcode=23", 0);
    // A UBSan finding ends its child at once, as a crash, instead of scrolling past.
    setenv("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("BRINEWAR_VSYNC", "0", 0);  // battles drawn as fast as they can be

    std::vector<std::vector<std::string>> children;
    for (int first = 0; first < ruleBattles; first += kRuleBattlesPerChild)
        children.push_back({argv[0], "--rules", std::to_string(first),
                            std::to_string(std::min(kRuleBattlesPerChild, ruleBattles - first))});
    for (int i = 0; i < drawnBattles; ++i) children.push_back({argv[0], "--drawn", std::to_string(i)});

    ChildResult total;
    int crashes = 0;
    size_t next = 0;
    std::mutex lock;
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back([&] {
            for (;;) {
                std::vector<std::string> args;
                {
                    std::lock_guard<std::mutex> hold(lock);
                    if (next == children.size()) return;
                    args = children[next++];
                }
                const ChildResult r = RunChild(args);
                std::lock_guard<std::mutex> hold(lock);
                total.battles += r.battles;
                total.restores += r.restores;
                total.leaked += r.leaked;
                crashes += r.crashed;
            }
        });
    for (std::thread& w : workers) w.join();

    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("battles: %ld\ncrashes: %d\nleaked bytes: %ld\nrestores survived: %ld\npeak MB: %.1f\n", total.battles,
                crashes, total.leaked, total.restores, double(usage.ru_maxrss) / 1024.0);
    return crashes == 0 && total.leaked == 0 && total.battles == ruleBattles + drawnBattles ? 0 : 1;
}
