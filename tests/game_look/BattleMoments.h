// A battle against the computer played by the panel's own shot call, stopping at the moments a
// player looks at: the start, a miss with its splash, a hit with fire and debris, a ship sinking,
// and the orbit after the last enemy ship went down. Each moment's frame is kept (and written as
// <name>.png into the look folder); a few moments keep a second frame a little later, to see
// what moves.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "FramePixels.h"
#include "GameHarness.h"
#include "game/BattleField.h"

class BattleMoments {
public:
    explicit BattleMoments(const std::string& folder) : m_strFolder(folder) {}

    std::vector<GameHarness::Step> Steps();

    // Frames by name: "start", "start+0.25s", "miss", "hit", "sink", "orbit".
    std::map<std::string, FramePixels> frames;
    // The camera's yaw at each of them.
    std::map<std::string, float> yaws;

private:
    // Runs `act` once the game clock has moved `seconds` past the step's first frame.
    GameHarness::Step After(const std::string& name, double seconds, std::function<void(GameHarness&)> act);
    GameHarness::Step Capture(const std::string& name, double seconds);
    // Fires at the cell `pick` gives once the player may shoot; done when the shot landed.
    GameHarness::Step Fire(const std::string& name, std::function<bool(int*, int*)> pick);
    // Fires at the untouched enemy cells for which `target` holds until `done`.
    GameHarness::Step FireUntil(const std::string& name, std::function<bool()> done,
        std::function<bool(const BattleCell&)> target);

    std::string m_strFolder;
    int m_nHitCell[2] = {-1, -1};  // the first hit, on the enemy's longest ship
};
