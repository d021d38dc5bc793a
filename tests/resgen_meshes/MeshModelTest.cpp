// Every generated mesh loaded through the game's model loader, and the morphs the game runs on
// flags and gulls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/XFileLoader.h"
#include "framework/XModel.h"
#include "tests/resgen_meshes/GeneratedMeshes.h"
#include "tools/resgen/MeshXReader.h"

namespace {

// Borrowed pointers into a model's mesh: nothing here frees them, so the view is used only while
// its XModel lives.
struct MeshView {
    D3DVERTEX* vertices = nullptr;
    DWORD vertexCount = 0;
    WORD* indices = nullptr;
    DWORD indexCount = 0;
};

// Expects a freshly made model, since m_pRoot is overwritten without releasing what it held. An
// unknown name makes at() throw.
void Load(XModel& model, const std::string& name) {
    const std::string& text = meshtest::GeneratedMeshes().at(name);
    model.m_pRoot = LoadXFileFromMemory(text.data(), static_cast<DWORD>(text.size()));
}

// Without a root the view stays null with zero counts, so a test must check vertexCount before it
// indexes the vertices.
MeshView FirstMesh(XModel& model) {
    MeshView v;
    if (model.m_pRoot)
        model.m_pRoot->GetMeshData("", &v.vertices, &v.vertexCount, &v.indices, &v.indexCount);
    return v;
}

TEST(MeshModel, EveryFileLoadsWithItsOwnFrameNormalsAndCoordinates) {
    for (const auto& [name, text] : meshtest::GeneratedMeshes()) {
        // A second, separate reading of the same text supplies the values that the loader's
        // results are held against.
        resgen::XFileInfo file;
        std::string error;
        ASSERT_TRUE(resgen::ReadXText(text, file, error)) << name << ": " << error;
        XModel model;
        Load(model, name);
        ASSERT_NE(model.m_pRoot, nullptr) << name;
        CD3DFileBaseObject* frame = model.m_pRoot->GetFirstChild();
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(std::string(frame->GetName()), file.frames[0]) << name;
        D3DMATRIX* matrix = nullptr;
        model.m_pRoot->FindFrameMatrix(file.frames[0].c_str(), &matrix);
        ASSERT_NE(matrix, nullptr) << name;
        // The transform is a flat row-major 4x4, so element 12 = 3 * 4 + 0 is _41 and element 14
        // is _43: the x and z of the translation.
        EXPECT_EQ(matrix->_41, file.transform[12]) << name;
        EXPECT_EQ(matrix->_43, file.transform[14]) << name;

        const resgen::XMeshInfo& m = file.meshes[0];
        size_t triangles = 0;
        // A face of k corners splits into k - 2 triangles: a quad gives 2 and so 6 indices, a
        // triangle gives 1 and so 3.
        for (const auto& f : m.faces) triangles += f.size() - 2;
        MeshView v = FirstMesh(model);
        ASSERT_EQ(v.vertexCount, m.positions.size()) << name;
        EXPECT_EQ(v.indexCount, 3 * triangles) << name;
        // The loader took the file's normals and coordinates rather than computing its own.
        for (DWORD i = 0; i < v.vertexCount; i += 97) {
            EXPECT_FLOAT_EQ(v.vertices[i].y, m.positions[i].y) << name;
            EXPECT_FLOAT_EQ(v.vertices[i].nx, m.normals[i].x) << name;
            // Coordinates lie as u, v pairs, so vertex 97 has its v at element 195.
            EXPECT_FLOAT_EQ(v.vertices[i].tv, m.uvs[2 * i + 1]) << name;
        }
    }
}

TEST(MeshModel, WingBeatBlendsTheGullsKeyFramesVertexForVertex) {
    XModel keys[3], gull;
    Load(keys[0], "gull_bottom.x");
    Load(keys[1], "gull_middle.x");
    Load(keys[2], "gull_top.x");
    // The morph target is loaded apart from keys[0], so blending into it leaves the key frames as
    // they were for the comparison.
    Load(gull, "gull_bottom.x");
    // The whole part of 1.25 picks keys 1 and 2, the fraction weighs the second: heights 0 and 0.4
    // would give 0.1.
    gull.Morph(keys, 3, 1.25f);
    MeshView g = FirstMesh(gull), mid = FirstMesh(keys[1]), top = FirstMesh(keys[2]);
    ASSERT_EQ(g.vertexCount, top.vertexCount);
    // Identical key frames would pass the blend check with no motion at all, so the largest height
    // difference is tracked too.
    float moved = 0;
    for (DWORD i = 0; i < g.vertexCount; ++i) {
        EXPECT_NEAR(g.vertices[i].y, mid.vertices[i].y + 0.25f * (top.vertices[i].y - mid.vertices[i].y), 1e-5f);
        moved = std::max(moved, std::fabs(top.vertices[i].y - mid.vertices[i].y));
    }
    EXPECT_GT(moved, 0.2f);  // the wings do beat
}

TEST(MeshModel, FlagLoopsFromItsLastFrameBackToItsFirst) {
    const std::string prefix = "mediumship/flag2_";
    // Ten files but eleven keys: frame 01 is repeated as key 10, which lets position 9.5 blend the
    // last frame with the first.
    XModel frames[11], flag;
    for (int k = 0; k < 10; ++k) Load(frames[k], prefix + (k < 9 ? "0" : "") + std::to_string(k + 1) + ".x");
    Load(frames[10], prefix + "01.x");
    Load(flag, prefix + "01.x");
    // The flag's view is taken before the morph and read after it, which relies on Morph writing
    // into the same vertex array.
    MeshView f = FirstMesh(flag), last = FirstMesh(frames[9]), first = FirstMesh(frames[0]);
    flag.Morph(frames, 11, 9.5f);
    ASSERT_EQ(f.vertexCount, last.vertexCount);
    for (DWORD i = 0; i < f.vertexCount; ++i)
        EXPECT_NEAR(f.vertices[i].z, 0.5f * (last.vertices[i].z + first.vertices[i].z), 1e-5f);
    // Frame 01 stays where the attachment point is: the hoist does not move.
    EXPECT_FLOAT_EQ(f.vertices[0].x, first.vertices[0].x);
}

}  // namespace
