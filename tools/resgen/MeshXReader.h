// A small reader of the text .x files this tool writes, independent of the game's loader, for the
// check step: it parses the object tree and takes the Frame, Mesh and mesh-part objects apart,
// insisting that every count matches the values that follow it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/resgen/MeshBuilder.h"

namespace resgen {

struct XMeshInfo {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<std::vector<uint32_t>> faces;
    std::vector<Vec3> normals;
    std::vector<std::vector<uint32_t>> normalFaces;
    std::vector<float> uvs;              // u, v pairs
    int materialLists = 0;
    uint32_t materialCount = 0;
    std::vector<uint32_t> faceMaterials;
    int materials = 0;                   // Material objects in the list
    std::string texture;
};

struct XFileInfo {
    std::vector<std::string> frames;
    std::vector<float> transform;        // the first frame's matrix, 16 floats when present
    std::vector<XMeshInfo> meshes;       // depth first, in file order
};

// False with a reason on any syntax error or count mismatch.
bool ReadXText(const std::string& text, XFileInfo& out, std::string& error);

}  // namespace resgen
