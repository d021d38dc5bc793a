// Loading `.x` fixtures into scene trees, plane clipping and morphing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/CVector3.h"
#include "framework/XFileLoader.h"
#include "framework/XModel.h"

namespace {

// A file that cannot be opened gives an empty vector rather than an error, because the iterators
// of a failed stream are already at their end. LoadFixture turns that into a test failure.
std::vector<char> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(BRINEWAR_TEST_DATA) + "/" + name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// EXPECT_FALSE does not stop the function, so the loader still runs on empty data and the result
// may be null. Callers assert on it before use. The XFileLoader tests delete the tree they get.
CD3DFileFrame* LoadFixture(const std::string& name) {
    std::vector<char> data = ReadFixture(name);
    EXPECT_FALSE(data.empty()) << name;
    return LoadXFileFromMemory(data.data(), DWORD(data.size()));
}

// Searches depth first: each child is tried before its own subtree, and that subtree before the
// next sibling. The node passed in must not be null and is not itself considered, so a mesh handed
// in is never its own result.
CD3DFileMesh* FirstMesh(CD3DFileBaseObject* node) {
    for (CD3DFileBaseObject* c = node->GetFirstChild(); c; c = c->GetNext()) {
        if (auto* mesh = dynamic_cast<CD3DFileMesh*>(c)) return mesh;
        if (CD3DFileMesh* inner = FirstMesh(c)) return inner;
    }
    return nullptr;
}

std::vector<WORD> Indices(CD3DFileMesh* mesh) { return mesh->Indices(); }

TEST(XFileLoader, QuadFaceIsFannedAndOtherTopLevelObjectsAreSkipped) {
    CD3DFileFrame* root = LoadFixture("quad.x");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetName(), "root");
    // The Header and AnimationSet beside the mesh leave only the mesh.
    ASSERT_NE(root->GetFirstChild(), nullptr);
    EXPECT_EQ(root->GetFirstChild()->GetNext(), nullptr);
    CD3DFileMesh* mesh = FirstMesh(root);
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetName(), "Quad");
    // A fan keeps the first corner in each triangle: corners 0, 1, 2, 3 become (0, 1, 2) and (0,
    // 2, 3), which preserves the winding of the face.
    EXPECT_EQ(Indices(mesh), (std::vector<WORD>{0, 1, 2, 0, 2, 3}));
    // Computed normals of a counter-clockwise quad in the xy plane point along +z.
    for (DWORD i = 0; i < mesh->VertexCount(); ++i) EXPECT_FLOAT_EQ(mesh->Vertices()[i].nz, 1.0f);
    delete root;
}

TEST(XFileLoader, NormalsOfAnotherCountAreComputedAndTextureCoordinatesTaken) {
    CD3DFileFrame* root = LoadFixture("normals_count.x");
    ASSERT_NE(root, nullptr);
    CD3DFileMesh* mesh = FirstMesh(root);
    ASSERT_NE(mesh, nullptr);
    const D3DVERTEX* v = mesh->Vertices();
    for (DWORD i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].nx, 0.0f);
        EXPECT_FLOAT_EQ(v[i].ny, 1.0f) << "vertex " << i;  // from (p1 - p0) x (p2 - p1), not the file's (1, 0, 0)
    }
    EXPECT_FLOAT_EQ(v[2].tu, 1.0f);
    EXPECT_FLOAT_EQ(v[2].tv, 1.0f);
    delete root;
}

// A file that gives TextureFilename a layout of two numbers once had them taken as the name's
// address; its material now has no texture name and the mesh loads.
TEST(XFileLoader, TextureNameTemplateOfAnotherLayoutGivesNoName) {
    // The inline template declares two DWORD members, and the material's TextureFilename then
    // supplies two integers instead of a quoted string. The rest of the mesh is ordinary, so the
    // later checks show that only the name is dropped.
    const std::string text = std::string("xof 0303txt 0032\n") +
        "template TextureFilename { <6D0F3A2C-0000-4B1E-8000-000000000011> DWORD lo; DWORD hi; }\n"
        "Mesh Hull { 3; 0.0; 0.0; 0.0;, 1.0; 0.0; 0.0;, 0.0; 1.0; 0.0;; 1; 3; 0, 1, 2;;\n"
        "  MeshMaterialList { 1; 1; 0;; Material { 0.5; 0.5; 0.5; 1.0;; 2.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;;\n"
        "    TextureFilename { 305419896; 4660; } } } }\n";
    CD3DFileFrame* root = LoadXFileFromMemory(text.data(), DWORD(text.size()));
    ASSERT_NE(root, nullptr);
    CD3DFileMesh* mesh = FirstMesh(root);
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->TextureName(), "");
    EXPECT_FLOAT_EQ(mesh->m_mtrl.power, 2.0f);  // the material itself is still read
    EXPECT_EQ(Indices(mesh), (std::vector<WORD>{0, 1, 2}));
    delete root;
}

TEST(XFileLoader, TransformOfTheWrongSizeLeavesTheIdentity) {
    CD3DFileFrame* root = LoadFixture("bad_matrix.x");
    ASSERT_NE(root, nullptr);
    D3DMATRIX* m = nullptr;
    root->FindFrameMatrix("Scaled", &m);
    ASSERT_NE(m, nullptr);
    const float* f = &m->_11;
    // Reads the matrix as 16 consecutive floats from _11. Positions 0, 5, 10 and 15 are the
    // diagonal, which i % 5 == 0 picks out.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(f[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    ASSERT_NE(FirstMesh(root), nullptr);
    delete root;
}

TEST(XFileLoader, MaterialByReferenceAndFrameTransform) {
    CD3DFileFrame* root = LoadFixture("material_ref.x");
    ASSERT_NE(root, nullptr);
    D3DMATRIX* m = nullptr;
    // A name that is not found leaves the pointer null, so m can be used again for the exact
    // spelling below.
    root->FindFrameMatrix("hull", &m);  // names compare exactly
    EXPECT_EQ(m, nullptr);
    root->FindFrameMatrix("Hull", &m);
    ASSERT_NE(m, nullptr);
    // _41 starts the fourth row, where Direct3D's row-vector matrices hold the x translation.
    EXPECT_FLOAT_EQ(m->_41, 3.0f);
    CD3DFileMesh* mesh = FirstMesh(root);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FLOAT_EQ(mesh->m_mtrl.diffuse.r, 0.8f);
    EXPECT_FLOAT_EQ(mesh->m_mtrl.ambient.g, 0.6f);
    EXPECT_FLOAT_EQ(mesh->m_mtrl.power, 12.0f);
    EXPECT_FLOAT_EQ(mesh->m_mtrl.specular.r, 0.5f);
    EXPECT_FLOAT_EQ(mesh->m_mtrl.specular.a, 0.0f);
    EXPECT_FLOAT_EQ(mesh->m_mtrl.emissive.r, 0.1f);
    EXPECT_EQ(mesh->m_mtrl.dwSize, 80u);
    EXPECT_STREQ(mesh->TextureName(), "brass.dds");
    delete root;
}

TEST(XFileLoader, LongNamesAreCutOrTheirObjectSkipped) {
    const std::string longName(100, 'n');
    const std::string text = "xof 0302txt 0032\n"
                             "Frame " + longName + " { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0, 1, 2;; } }\n"
                             "Mesh Kept { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0, 1, 2;;\n"
                             "  MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;\n"
                             "    TextureFilename { \"" + longName + ".dds\"; } } } }\n";
    CD3DFileFrame* root = LoadXFileFromMemory(text.data(), DWORD(text.size()));
    ASSERT_NE(root, nullptr);
    // The frame's name does not fit: the frame is left out, the load goes on.
    ASSERT_NE(root->GetFirstChild(), nullptr);
    EXPECT_STREQ(root->GetFirstChild()->GetName(), "Kept");
    EXPECT_EQ(root->GetFirstChild()->GetNext(), nullptr);
    CD3DFileMesh* mesh = FirstMesh(root);
    ASSERT_NE(mesh, nullptr);
    // With its extension the quoted name has 104 characters. The first 79 are kept, all of them
    // 'n', so nothing of ".dds" remains. Unlike the frame's name, an overlong texture name costs
    // only its tail.
    EXPECT_EQ(std::string(mesh->TextureName()), longName.substr(0, 79));
    delete root;
}

TEST(XFileLoader, TruncatedFileLoadsNothing) {
    EXPECT_EQ(LoadFixture("truncated.x"), nullptr);
    // The pointer is valid and only the length is zero, so this covers an empty file rather than a
    // null buffer.
    const char empty[] = "";
    EXPECT_EQ(LoadXFileFromMemory(empty, 0), nullptr);
}

TEST(XFileLoader, EveryCutOfAFileLoadsNoHalfReadObject) {
    // The file's only frame closes with its last brace: no shorter piece may yield it.
    std::vector<char> data = ReadFixture("material_ref.x");
    size_t lastBrace = std::string(data.begin(), data.end()).rfind('}');
    ASSERT_NE(lastBrace, std::string::npos);
    int loaded = 0;
    // The length excludes the byte at that offset, so even the longest cut, lastBrace bytes, still
    // lacks the closing brace. Adding 1 for the whole load below is what brings it in.
    for (size_t length = 0; length <= lastBrace; ++length) {
        CD3DFileFrame* root = LoadXFileFromMemory(data.data(), DWORD(length));
        if (root) {
            ++loaded;
            EXPECT_EQ(root->GetFirstChild(), nullptr) << "cut at " << length;
        }
        // Most cuts may give null, which delete accepts. A cut that does load must give a root
        // without children.
        delete root;
    }
    EXPECT_LT(loaded, 20);  // only cuts between the material and the frame load (nothing)
    CD3DFileFrame* whole = LoadXFileFromMemory(data.data(), DWORD(lastBrace + 1));
    ASSERT_NE(whole, nullptr);
    EXPECT_NE(whole->GetFirstChild(), nullptr);
    delete whole;
}

TEST(XFileLoader, FacesNamingMissingVerticesOrTooFewAreSkipped) {
    CD3DFileFrame* root = LoadFixture("index_range.x");
    ASSERT_NE(root, nullptr);
    CD3DFileMesh* mesh = FirstMesh(root);
    ASSERT_NE(mesh, nullptr);
    // One triangle survives from the fixture: a rejected face adds no indices, and the valid one
    // keeps its original vertex numbers.
    EXPECT_EQ(Indices(mesh), (std::vector<WORD>{0, 2, 3}));
    delete root;
}

// Signed area vector of a triangle: its direction gives the winding.
CVector3 AreaVector(const D3DVERTEX& a, const D3DVERTEX& b, const D3DVERTEX& c) {
    CVector3 p(a.x, a.y, a.z), q(b.x, b.y, b.z), r(c.x, c.y, c.z);
    // Halving the cross product makes the vector's length equal the triangle's area. For (0,0,0),
    // (1,0,0), (0,0,1) the cross product is (0,-1,0) and the result (0,-0.5,0). Swapping two
    // corners flips the sign.
    return (q - p).Cross(r - p) / 2.0f;
}

TEST(MeshClip, ClosedCubeCutThroughItsMiddle) {
    CD3DFileFrame* root = LoadFixture("cube.x");
    ASSERT_NE(root, nullptr);
    CD3DFileMesh* mesh = FirstMesh(root);
    ASSERT_NE(mesh, nullptr);
    // 36 indices are 12 triangles, two for each face of the cube. The clipped counts below depend
    // on this starting point.
    ASSERT_EQ(mesh->Indices().size(), 36u);
    const float plane[4] = {0, 1, 0, 0};  // keeps y >= 0
    root->ClipByPlane(plane);
    // Top face 2 triangles, each side 1 + 2: 14 triangles of fresh vertices, more than 5 x 8.
    ASSERT_EQ(mesh->ClippedVertexCount(), 42u);
    ASSERT_EQ(mesh->ClippedIndexCount(), 42u);
    const D3DVERTEX* v = mesh->ClippedVertices();
    const WORD* idx = mesh->ClippedIndices();
    float area = 0;
    // The fixed bound is covered by the asserted index count above. Each step of three indices is
    // one triangle.
    for (DWORD t = 0; t < 42; t += 3) {
        const D3DVERTEX &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
        for (const D3DVERTEX* p : {&a, &b, &c}) EXPECT_GE(p->y, -1e-6f);
        CVector3 s = AreaVector(a, b, c);
        area += s.Length();
        // The cube's faces are wound outward: every piece keeps pointing away from the centre.
        CVector3 centre((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3);
        // The dot product of a piece's area vector with its centre is positive when the piece
        // faces away from the origin, so this relies on the cube surrounding the origin. A
        // reversed or zero-area piece fails.
        EXPECT_GT(s.x * centre.x + s.y * centre.y + s.z * centre.z, 0.0f) << "triangle " << t / 3;
    }
    // The top face contributes 2 x 2 = 4 and each of the four halved sides 2 x 1 = 2, so 12 in
    // total. The cut is left open: a cap over it would add another 4.
    EXPECT_NEAR(area, 4.0f + 4 * 2.0f, 1e-4f);
    delete root;
}

// A single triangle with chosen corners, clipped at y >= 0: the triangles that come out.
std::vector<D3DVERTEX> ClipTriangle(float ya, float yb, float yc) {
    CD3DFileMesh mesh("t");
    std::vector<D3DVERTEX> v(3, D3DVERTEX{});
    // Each corner's normal lies along a different axis, so an output vertex shows which corner its
    // normal came from. The texture coordinates repeat x and z, which makes interpolation easy to
    // follow.
    v[0].x = 0, v[0].y = ya, v[0].tu = 0, v[0].tv = 0, v[0].nx = 1;
    v[1].x = 1, v[1].y = yb, v[1].tu = 1, v[1].tv = 0, v[1].ny = 1;
    v[2].x = 0, v[2].y = yc, v[2].z = 1, v[2].tu = 0, v[2].tv = 1, v[2].nz = 1;
    mesh.SetGeometry(v, {0, 1, 2});
    const float plane[4] = {0, 1, 0, 0};
    mesh.ClipByPlane(plane);
    std::vector<D3DVERTEX> out;
    // Resolving the indices here gives three consecutive vertices per triangle whether or not the
    // mesh shares them. The copies also outlive the local mesh.
    for (DWORD i = 0; i < mesh.ClippedIndexCount(); ++i) out.push_back(mesh.ClippedVertices()[mesh.ClippedIndices()[i]]);
    return out;
}

TEST(MeshClip, TriangleCases) {
    struct Case {
        float ya, yb, yc;
        size_t triangles;
    };
    // With two corners above the plane, as in (1, 1, -1), the kept part has four sides and needs 2
    // triangles; with one above, it is a single triangle. (0, 0, 0) lies wholly in the plane and
    // is kept, while (0, 0, -1) only touches it along an edge and gives nothing.
    const Case cases[] = {
        {1, 1, 1, 1},   {0, 0, 0, 1},    {-1, -1, -1, 0}, {0, 0, -1, 0}, {1, 1, -1, 2}, {1, -1, 1, 2},
        {-1, 1, 1, 2},  {1, -1, -1, 1},  {-1, 1, -1, 1},  {-1, -1, 1, 1},
        {0, 1, -1, 1},  {1, -1, 0, 1},   {-1, 0, 1, 1},  // one corner on the plane, the others apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ya << ", " << c.yb << ", " << c.yc);
        std::vector<D3DVERTEX> out = ClipTriangle(c.ya, c.yb, c.yc);
        ASSERT_EQ(out.size(), c.triangles * 3);
        // Repeats the positions that ClipTriangle uses, to get the winding before clipping.
        // Normals and texture coordinates stay zero because AreaVector reads positions only.
        D3DVERTEX src[3] = {};
        src[0].y = c.ya, src[1].x = 1, src[1].y = c.yb, src[2].y = c.yc, src[2].z = 1;
        CVector3 s = AreaVector(src[0], src[1], src[2]);
        for (size_t t = 0; t < out.size(); t += 3) {
            for (size_t k = 0; k < 3; ++k) EXPECT_GE(out[t + k].y, 0.0f);
            CVector3 piece = AreaVector(out[t], out[t + 1], out[t + 2]);
            // Strictly greater than zero rejects degenerate pieces as well as flipped ones. The
            // test needs only the sign, as a piece may be smaller than the source.
            EXPECT_GT(piece.x * s.x + piece.y * s.y + piece.z * s.z, 0.0f) << "winding of triangle " << t / 3;
        }
    }
}

TEST(MeshClip, OneCornerKeptCutsHalfwayWithTheFarCornersNormals) {
    std::vector<D3DVERTEX> out = ClipTriangle(1, -1, -1);
    ASSERT_EQ(out.size(), 3u);
    const D3DVERTEX &a = out[0], &p = out[1], &q = out[2];
    EXPECT_FLOAT_EQ(a.y, 1.0f);
    EXPECT_FLOAT_EQ(a.nx, 1.0f);
    // P halfway along A-B with B's normal, Q halfway along A-C with C's normal.
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.tu, 0.5f);
    // The cut on A-B falls at 1 / (1 - (-1)) = 0.5, so position and texture coordinates are
    // blended by half. The normal is copied: a blend of A's and B's would give ny = 0.5 here.
    EXPECT_FLOAT_EQ(p.ny, 1.0f);
    EXPECT_FLOAT_EQ(q.z, 0.5f);
    EXPECT_FLOAT_EQ(q.tv, 0.5f);
    EXPECT_FLOAT_EQ(q.nz, 1.0f);
}

TEST(XModelLoad, ReadsFromTheResourcesFolderOnceAndFailsCleanly) {
    // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/xmodelXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string base = pattern;
    ASSERT_EQ(mkdir((base + "/resources").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((base + "/resources/Ships").c_str(), 0700), 0);
    std::vector<char> quad = ReadFixture("quad.x");
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before any Load reads it.
    std::ofstream(base + "/resources/Ships/quad.x", std::ios::binary).write(quad.data(), std::streamsize(quad.size()));
    std::vector<char> cut = ReadFixture("truncated.x");
    std::ofstream(base + "/resources/cut.x", std::ios::binary).write(cut.data(), std::streamsize(cut.size()));

    XModel::SetBaseFolder(base.c_str());
    XModel model;
    EXPECT_EQ(model.Load("ships\\quad.x"), S_OK);  // the folder names match without regard to case
    ASSERT_NE(model.m_pRoot, nullptr);
    CD3DFileFrame* first = model.m_pRoot;
    EXPECT_EQ(model.Load("ships\\quad.x"), E_FAIL);  // loaded already
    EXPECT_EQ(model.m_pRoot, first);
    // The model must be emptied before the failing loads below. Otherwise their E_FAIL could come
    // from the check for an already loaded model instead of from the file.
    model.Destroy();
    EXPECT_EQ(model.m_pRoot, nullptr);
    for (const char* name : {"missing.x", "cut.x", "..\\resources\\cut.x"}) {
        EXPECT_EQ(model.Load(name), E_FAIL) << name;
        EXPECT_EQ(model.m_pRoot, nullptr);
    }
    // The base folder belongs to the class, not to this model, so it would carry over into later
    // tests. It is changed before the folder is deleted.
    XModel::SetBaseFolder("");
    std::string command = "rm -rf '" + base + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// Holds three key frames and a separate model loaded from the same file as frame 0, so morphing
// the model does not write into a key frame's tree. The roots are assigned directly, which
// bypasses XModel::Load and its base folder. GoogleTest builds a new fixture for each test, so no
// morph carries over.
class MorphTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) frames[i].m_pRoot = LoadFixture("morph" + std::to_string(i) + ".x");
        model.m_pRoot = LoadFixture("morph0.x");
        ASSERT_NE(model.m_pRoot, nullptr);
        // Points into the model's tree and is valid only while that tree exists. TipY reads
        // through it, so it sees the result of the latest Morph.
        mesh = FirstMesh(model.m_pRoot);
        ASSERT_NE(mesh, nullptr);
    }
    float TipY() const { return mesh->Vertices()[2].y; }

    XModel frames[3];
    XModel model;
    CD3DFileMesh* mesh = nullptr;
};

TEST_F(MorphTest, InterpolatesPositionsWithinTheKeyFrames) {
    struct Case {
        float t;
        float tipY;
    };
    // The tip stands at 0, 2 and 4 in the three frames. The whole part of t selects a frame and
    // the fraction blends towards the next: 1.5 gives 2 + 0.5 x (4 - 2) = 3. The last index, 2.0,
    // is still in range.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {1.5f, 3.0f}, {2.0f, 4.0f}};
    for (const Case& c : cases) {
        model.Morph(frames, 3, c.t);
        EXPECT_FLOAT_EQ(TipY(), c.tipY) << "t = " << c.t;
    }
    // Only positions move: the texture coordinates stay those of the model's own frame.
    EXPECT_FLOAT_EQ(mesh->Vertices()[2].tu, 0.1f);
}

TEST_F(MorphTest, OutsideTheKeyFramesNothingChanges) {
    // Sets the tip to 2, a value that clamping could not produce: clamping to the first or last
    // frame would give 0 or 4.
    model.Morph(frames, 3, 1.0f);
    // -0.5 matters separately from -2.0, because converting it to an integer truncates to 0, which
    // looks like a valid frame.
    for (float t : {2.5f, 3.0f, -0.5f, -2.0f}) {
        model.Morph(frames, 3, t);
        EXPECT_FLOAT_EQ(TipY(), 2.0f) << "t = " << t;
    }
    model.Morph(frames, 0, 0.0f);
    EXPECT_FLOAT_EQ(TipY(), 2.0f);
    XModel empty;
    // Here t is in range for one frame, so the case tested is a key frame that was never loaded.
    model.Morph(&empty, 1, 0.0f);
    EXPECT_FLOAT_EQ(TipY(), 2.0f);
}

}  // namespace
