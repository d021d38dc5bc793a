// Writes one mesh as a text .x file: a single Frame with its transform and one Mesh inside, with
// per-vertex normals, texture coordinates and one material naming the texture.
#pragma once

#include <string>

#include "tools/resgen/MeshBuilder.h"

namespace resgen {

struct MeshMaterial {
    float r = 1, g = 1, b = 1, a = 1;
    float power = 0;
    std::string texture;  // empty: no TextureFilename
};

struct FrameMatrix {
    // Row-major, row vectors: the last row is the translation.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Rows: where the local x, y and z axes point, then the local origin.
    static FrameMatrix FromAxes(Vec3 x, Vec3 y, Vec3 z, Vec3 origin);
};

std::string FormatXFile(const std::string& frameName, const FrameMatrix& transform,
                        const MeshBuilder& mesh, const MeshMaterial& material);

}  // namespace resgen
