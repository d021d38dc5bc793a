/*
 * Supplies the table of ship classes with their mast and flag placements, and derives the file
 * name of each flag frame. The table is built anew and returned by value on each call, so a caller
 * may change its copy freely.
 */
#include "tools/resgen/MeshShipTable.h"

#include <cstdio>

namespace resgen {

// Entries are filled by position, so reordering fields in the spec structs means reordering the
// values here. A flag's mast number is a zero-based index into the masts of the same class:
// smallship/flag1 has 1, which is mast02. It must stay valid when masts are added or removed.
std::vector<ShipClassSpec> ShipClassSpecs() {
    return {
        {"tinyship", 1, -0.2f,
         {{"tinyship/mast.x", "tinyship/mastb.x", {-0.42f, 0.315f, 0}}},
         {{"tinyship/flag", 0, {-0.04f, 2.25f, 0.009f}, false}}},
        {"smallship", 2, -0.75f,
         {{"smallship/mast01.x", "smallship/mast01b.x", {3.16f, 1.79f, 0}},
          {"smallship/mast02.x", "smallship/mast02b.x", {2.61f, 1.77f, 0}},
          {"smallship/mast03.x", "smallship/mast03b.x", {-0.017f, 1.25f, 0}},
          {"smallship/mast04.x", "smallship/mast04b.x", {-2.27f, 2.26f, 0}}},
         {{"smallship/flag1", 1, {3.23f, 5.31f, 0}, false},
          {"smallship/flag2", 1, {3.29f, 5.76f, 0}, true},
          {"smallship/flag3", 2, {0.083f, 7.575f, 0.002f}, false},
          {"smallship/flag4", 2, {0.068f, 8.097f, 0.016f}, true},
          {"smallship/flag5", 3, {-2.565f, 5.697f, 0.004f}, false},
          {"smallship/flag6", 3, {-3.779f, 6.718f, 0.42f}, true}}},
        {"mediumship", 3, -1.0f,
         {{"mediumship/mast01.x", "mediumship/mast01b.x", {4.84f, 2.07f, 0}},
          {"mediumship/mast02.x", "mediumship/mast02b.x", {3.425f, 2.65f, 0}},
          {"mediumship/mast03.x", "mediumship/mast03b.x", {-0.5f, 1.84f, 0}},
          {"mediumship/mast04.x", "mediumship/mast04b.x", {-3.64f, 2.95f, 0}}},
         {{"mediumship/flag1", 1, {2.343f, 8.898f, -0.022f}, false},
          {"mediumship/flag2", 2, {-1.216f, 10.337f, -0.025f}, false},
          {"mediumship/flag3", 3, {-4.136f, 7.623f, -0.022f}, false}}},
        {"largeship", 4, -0.5f,
         {{"largeship/mast01.x", "largeship/mast01b.x", {3.72f, 1.4f, 0}},
          {"largeship/mast02.x", "largeship/mast02b.x", {0.2f, 1.5f, 0}}},
         {{"largeship/flag1", 0, {3.726f, 8.133f, 0.02f}, false},
          {"largeship/flag2", 1, {-0.09f, 9.328f, 0.004f}, false}}},
    };
}

// File numbers start at 1 while frames start at 0, padded to two digits: frame 0 gives "_01.x",
// frame 9 "_10.x".
std::string FlagFrameName(const ShipFlagSpec& flag, int frame) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "_%02d.x", frame + 1);
    return flag.prefix + buf;
}

}  // namespace resgen
