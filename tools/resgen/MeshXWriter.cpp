/*
 * Formats one mesh as the text of an .x file and returns it as a string. FormatXFile writes the
 * header, the frame with its matrix, then the mesh with its faces, normals, texture coordinates
 * and material, in that order. TextOut appends each piece to the result, and the separators
 * between and after elements are part of the format.
 */
#include "tools/resgen/MeshXWriter.h"

#include <cstdio>

namespace resgen {

// The fourth column keeps its defaults 0, 0, 0, 1; the origin lands in m[12] to m[14].
FrameMatrix FrameMatrix::FromAxes(Vec3 x, Vec3 y, Vec3 z, Vec3 origin) {
    FrameMatrix f;
    const Vec3 rows[4] = {x, y, z, origin};
    for (int r = 0; r < 4; ++r) {
        f.m[4 * r] = rows[r].x;
        f.m[4 * r + 1] = rows[r].y;
        f.m[4 * r + 2] = rows[r].z;
    }
    return f;
}

namespace {

class TextOut {
public:
    explicit TextOut(std::string& s) : s_(s) {}
    TextOut& operator<<(const char* text) {
        s_ += text;
        return *this;
    }
    TextOut& operator<<(const std::string& text) {
        s_ += text;
        return *this;
    }
    // Counts and indices must be size_t: a plain int would be ambiguous between this overload and
    // the float one.
    TextOut& operator<<(size_t n) {
        s_ += std::to_string(n);
        return *this;
    }
    TextOut& operator<<(float f) { return Number(f, 6); }
    // Fewer digits where they do not show: a battle loads every ship part anew, so the files'
    // size is load time.
    TextOut& Number(float f, int digits) {
        char buf[32];
        // Negative zero equals 0.0f, so it is written as "0" and not "-0".
        std::snprintf(buf, sizeof buf, "%.*g", digits, f == 0.0f ? 0.0f : f);
        s_ += buf;
        return *this;
    }

private:
    std::string& s_;
};

// Ends element i of an array of n: ',' between elements, ';' after the last.
const char* Sep(size_t i, size_t n) { return i + 1 < n ? ",\n" : ";\n"; }

}  // namespace

std::string FormatXFile(const std::string& frameName, const FrameMatrix& transform,
                        const MeshBuilder& mesh, const MeshMaterial& material) {
    const auto& v = mesh.Vertices();
    const size_t n = v.size(), faces = mesh.FaceSizes().size();
    std::string s;
    // A rough guess at the final size that saves reallocations; the string still grows if it is
    // exceeded.
    s.reserve(n * 90 + 512);
    TextOut out(s);
    out << "xof 0303txt 0032\n\n";
    out << "Frame " << frameName << " {\n";
    out << " FrameTransformMatrix {\n  ";
    for (int k = 0; k < 16; ++k) out << transform.m[k] << (k < 15 ? "," : ";;\n");
    out << " }\n";
    out << " Mesh " << frameName << "_mesh {\n  " << n << ";\n";
    for (size_t i = 0; i < n; ++i)
        out << "  " << v[i].pos.x << ";" << v[i].pos.y << ";" << v[i].pos.z << ";" << Sep(i, n);
    out << "  " << faces << ";\n";
    // Faces own consecutive vertices and share none: sizes 4 and 3 give indices 0 to 3 and 4 to 6.
    // The sizes must therefore add up to the vertex count.
    auto faceList = [&] {
        size_t first = 0;
        for (size_t f = 0; f < faces; ++f) {
            size_t k = mesh.FaceSizes()[f];
            out << "  " << k << ";";
            for (size_t i = 0; i < k; ++i) out << first + i << (i + 1 < k ? "," : ";");
            out << Sep(f, faces);
            first += k;
        }
    };
    faceList();
    out << "  MeshNormals {\n  " << n << ";\n";
    for (size_t i = 0; i < n; ++i) {
        out << "  ";
        out.Number(v[i].normal.x, 4) << ";";
        out.Number(v[i].normal.y, 4) << ";";
        out.Number(v[i].normal.z, 4) << ";" << Sep(i, n);
    }
    out << "  " << faces << ";\n";
    // Normals are stored per vertex, so their faces use the same indices as the positions.
    faceList();
    out << "  }\n";
    out << "  MeshTextureCoords {\n  " << n << ";\n";
    for (size_t i = 0; i < n; ++i) {
        out << "  ";
        out.Number(v[i].u, 5) << ";";
        out.Number(v[i].v, 5) << ";" << Sep(i, n);
    }
    out << "  }\n";
    // One material, and each face refers to it as index 0.
    out << "  MeshMaterialList {\n  1;\n  " << faces << ";\n  ";
    for (size_t f = 0; f < faces; ++f) out << (f + 1 < faces ? "0," : "0;;\n");
    out << "  Material {\n   " << material.r << ";" << material.g << ";" << material.b << ";"
        << material.a << ";;\n   " << material.power << ";\n   0;0;0;;\n   0;0;0;;\n";
    if (!material.texture.empty()) out << "   TextureFilename {\n    \"" << material.texture << "\";\n   }\n";
    out << "  }\n  }\n }\n}\n";
    return s;
}

}  // namespace resgen
