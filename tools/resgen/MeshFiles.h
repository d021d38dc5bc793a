// Every mesh file of the game, built in memory: the ships of each class, the scenery and the gull's
// wing key frames. Writing them out and checking them is the mesh module's job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/resgen/MeshBuilder.h"
#include "tools/resgen/MeshShipTable.h"
#include "tools/resgen/MeshXWriter.h"

namespace resgen {

struct MeshFile {
    std::string name;      // below the resources folder, '/' separated
    std::string frame;     // the frame's name
    FrameMatrix transform;
    MeshBuilder mesh;
    MeshMaterial material;
};

std::vector<MeshFile> BuildShipMeshes(const ShipClassSpec& shipClass);
std::vector<MeshFile> BuildSceneryMeshes(uint32_t seed);  // land.x, castle.x, shot.x
std::vector<MeshFile> BuildGullMeshes();                  // gull_bottom.x, gull_middle.x, gull_top.x

// The frame name a file's mesh carries: its file name without folder and extension.
std::string FrameNameOf(const std::string& fileName);

}  // namespace resgen
