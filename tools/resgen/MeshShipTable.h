// The fixed numbers the game's ship classes use for their meshes: file names, mast feet and flag
// attachment points in ship coordinates (x along the ship, y up), and how deep each hull floats.
// The generator builds the meshes around them and the check step tests the files against them.
#pragma once

#include <string>
#include <vector>

#include "tools/resgen/MeshBuilder.h"

namespace resgen {

struct ShipFlagSpec {
    std::string prefix;  // "smallship/flag1" -> flag1_01.x .. flag1_10.x
    int mast;
    Vec3 attach;
    bool pennant;        // the upper flag of a mast: long and narrow
};

struct ShipMastSpec {
    std::string mast;   // "smallship/mast01.x"
    std::string stump;  // "smallship/mast01b.x"
    Vec3 foot;
};

struct ShipClassSpec {
    std::string folder;  // "smallship"
    int cells;
    float draught;       // the hull's origin sits this far below the cell centres (negative)
    std::vector<ShipMastSpec> masts;
    std::vector<ShipFlagSpec> flags;
    std::string Hull() const { return folder + "/" + folder + ".x"; }
    float Waterline() const { return -draught; }  // the sea level in mesh coordinates
};

constexpr int kFlagFrames = 10;
constexpr float kCellPitch = 3.90625f;

std::vector<ShipClassSpec> ShipClassSpecs();
std::string FlagFrameName(const ShipFlagSpec& flag, int frame);  // frame 0..9 -> "..._01.x"

}  // namespace resgen
