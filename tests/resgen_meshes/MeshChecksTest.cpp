// The generated meshes meet every constraint the check step knows, and the check step catches each
// kind of broken file.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/resgen_meshes/GeneratedMeshes.h"
#include "tools/resgen/MeshChecks.h"
#include "tools/resgen/MeshRig.h"

namespace {

using Files = std::map<std::string, std::string>;

// Runs the mesh check step on files held in memory, through one callback that looks a name up in
// the map and one that collects the messages. The generated set must produce no message; then
// copies of it are damaged one constraint at a time, and each must produce the message for its
// damage. The editing helpers work on the text itself, so they depend on the layout FormatXFile
// writes: its line breaks, indents and double semicolons. HandMadeX writes whole files for shapes
// the generator does not make.
std::vector<std::string> Check(const Files& files) {
    std::vector<std::string> messages;
    resgen::CheckMeshFiles(
        [&files](const std::string& name, std::string& text) {
            auto it = files.find(name);
            if (it == files.end()) return false;
            text = it->second;
            return true;
        },
        [&messages](const std::string& m) { messages.push_back(m); });
    return messages;
}

// Changes only the first occurrence. The check that the text was found matters, since an edit that
// silently did nothing would leave the file whole and make the check step look at fault.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The frame's transform matrix replaced by 16 numbers.
void SetTransform(std::string& text, const std::string& matrix) {
    // The matrix ends at the first double semicolon after its head. That terminator is kept, so
    // callers pass the 16 numbers without one.
    size_t at = text.find("FrameTransformMatrix {"), end = text.find(";;", at);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, end - at, "FrameTransformMatrix {\n  " + matrix);
}

// The first face of the mesh (the line after the vertex list and the face count) set to face.
void SetFirstFace(std::string& text, const std::string& face) {
    // The first double semicolon at a line end after the mesh head closes the vertex list.
    size_t positionsEnd = text.find(";;\n", text.find("_mesh {"));
    ASSERT_NE(positionsEnd, std::string::npos);
    // Skipping the three characters found above lands on the face count, and the next line break
    // leads to the first face.
    size_t line = text.find('\n', positionsEnd + 3) + 1;
    // A face has one semicolon after its corner count and one after its indices, so the second
    // ends it. The separator behind it stays: "4;0,1,2,3;," with the new face "2;0,1;" becomes
    // "2;0,1;,".
    size_t end = text.find(';', text.find(';', line) + 1);
    text.replace(line, end + 1 - line, "  " + face);
}

// Every face of the mesh and of its normals turned round: "k;a,b,...,z;" becomes "k;z,...,b,a;".
void ReverseFaces(std::string& text) {
    // Covers faces of three and four corners. Position and normal faces are turned together, so
    // each corner keeps its normal and only the winding changes, which then disagrees with the
    // normals.
    for (const char* head : {"\n  3;", "\n  4;"}) {
        size_t at = 0;
        while ((at = text.find(head, at)) != std::string::npos) {
            // The five characters skipped are the line break, two blanks, the corner count and its
            // semicolon.
            size_t start = at + 5, end = text.find(';', start);
            std::string list = text.substr(start, end - start);
            // Only face lists: a vertex line would hold further ';' before its line ends.
            if (list.find('.') == std::string::npos && text.find('\n', end) < text.find(';', end + 1)) {
                std::vector<std::string> idx;
                size_t p = 0, comma;
                while ((comma = list.find(',', p)) != std::string::npos) idx.push_back(list.substr(p, comma - p)), p = comma + 1;
                idx.push_back(list.substr(p));
                std::string reversed;
                // Joins the indices from last to first, with a comma after each but the final one:
                // "0,1,2" becomes "2,1,0".
                for (size_t i = idx.size(); i-- > 0;) reversed += idx[i] + (i ? "," : "");
                text.replace(start, end - start, reversed);
            }
            // Still the right position after the replacement, because the reversed list has the
            // same characters and so the same length.
            at = end;
        }
    }
}

// A small mesh file written by hand: positions, faces, and normals for each vertex.
std::string HandMadeX(const std::string& frame, const std::string& positions, size_t n,
                      const std::string& faces, size_t m, const std::string& normals) {
    std::string zeros, uv;
    // One material index per face, all zero; for three faces this gives "0,0,0;;". The next loop
    // does the same with a texture coordinate pair per vertex.
    for (size_t i = 0; i < m; ++i) zeros += i + 1 < m ? "0," : "0;;";
    for (size_t i = 0; i < n; ++i) uv += i + 1 < n ? "0;0;," : "0;0;;";
    // The transform is the identity, so positions count as written. The face list is used for the
    // normals too, so a caller must give exactly one normal per vertex, in vertex order.
    return "xof 0303txt 0032\nFrame " + frame + " {\n FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n" +
           " Mesh m {\n " + std::to_string(n) + ";\n" + positions + "\n " + std::to_string(m) + ";\n" + faces +
           "\n MeshNormals { " + std::to_string(n) + ";\n" + normals + "\n " + std::to_string(m) + ";\n" + faces +
           " }\n MeshTextureCoords { " + std::to_string(n) + "; " + uv + " }\n MeshMaterialList { 1; " +
           std::to_string(m) + "; " + zeros + " Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n }\n}\n";
}

TEST(MeshChecks, GeneratedFilesAreTheGamesFullSetAndPass) {
    const Files& files = meshtest::GeneratedMeshes();
    std::vector<std::string> expected = resgen::ExpectedMeshNames();
    std::set<std::string> unique(expected.begin(), expected.end());
    EXPECT_EQ(expected.size(), 152u);
    // A set drops repeated names, so equal sizes mean that no name is expected twice.
    EXPECT_EQ(unique.size(), expected.size());
    std::set<std::string> generated;
    for (const auto& [name, text] : files) generated.insert(name);
    // Comparing whole sets catches a surplus file as well as a missing one.
    EXPECT_EQ(generated, unique);
    std::vector<std::string> messages = Check(files);
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST(MeshChecks, GenerationIsRepeatableAndSeeded) {
    auto land = [](uint32_t seed) {
        for (auto& f : resgen::BuildSceneryMeshes(seed))
            if (f.name == "land.x") return resgen::FormatXFile(f.frame, f.transform, f.mesh, f.material);
        return std::string();
    };
    // The shared set was built with seed 1 too, so this compares two separate generations
    // character by character.
    EXPECT_EQ(land(1), meshtest::GeneratedMeshes().at("land.x"));
    EXPECT_NE(land(2), land(1));
}

TEST(MeshChecks, EachBrokenConstraintIsReported) {
    // Eight sound faces that share just six vertices, so the small vertex count is what the check
    // has to object to.
    const std::string octahedron = HandMadeX(
        "shot",
        "0.5;0;0;, -0.5;0;0;, 0;0.5;0;, 0;-0.5;0;, 0;0;0.5;, 0;0;-0.5;;", 6,
        "3;0,2,4;, 3;2,1,4;, 3;1,3,4;, 3;3,0,4;, 3;2,0,5;, 3;1,2,5;, 3;3,1,5;, 3;0,3,5;;", 8,
        "1;0;0;, -1;0;0;, 0;1;0;, 0;-1;0;, 0;0;1;, 0;0;-1;;");
    // The three corners lie at 0, 1 and 2 on the x axis, so the triangle has no area.
    const std::string degenerate = HandMadeX("shot", "0;0;0;, 1;0;0;, 2;0;0;;", 3, "3;0,1,2;;", 1,
                                             "0;1;0;, 0;1;0;, 0;1;0;;");
    // The expected text is only the start of a message. Among the edits, the castle's wrong count
    // comes from putting a 1 before its first digit, so 24 would become 124. The two castle moves
    // replace its transform: the identity drops its usual placement, and the other one lifts it by
    // 40.
    struct Case {
        const char* what;
        std::function<void(Files&)> breakIt;
        const char* expected;
    } cases[] = {
        {"a missing file", [](Files& f) { f.erase("mediumship/mast03b.x"); }, "mediumship/mast03b.x: missing"},
        {"a flag frame with other vertices",
         [](Files& f) {
             resgen::MeshBuilder b;
             resgen::BuildFlag(b, {-0.04f, 2.25f, 0.009f}, 0.6f, 0.22f, false, 4, 10, {});
             // One more triangle gives this frame vertices that the first frame of the flag does
             // not have.
             b.AddFlatTriangle({0, 3, 0}, {0.5f, 3, 0}, {0, 3.5f, 0}, 0, 0, 0, 0, 0, 0);
             f["tinyship/flag_05.x"] = resgen::FormatXFile("flag_05", {}, b, {});
         },
         "tinyship/flag_05.x: does not match tinyship/flag_01.x vertex for vertex"},
        {"a flag away from its attachment point",
         [](Files& f) {
             resgen::MeshBuilder b;
             // The flag is built like the others but starts at (0.5, 9, 0), away from where the
             // ship holds it.
             resgen::BuildFlag(b, {0.5f, 9.0f, 0}, 1.0f, 0.4f, false, 0, 10, {});
             f["largeship/flag1_01.x"] = resgen::FormatXFile("flag1_01", {}, b, {});
         },
         "largeship/flag1_01.x: does not fly from its attachment point"},
        {"an index beyond the vertices", [](Files& f) { SetFirstFace(f["gull_top.x"], "4;0,1,2,70000;"); },
         "gull_top.x: a face index beyond the vertices"},
        {"a face of two corners", [](Files& f) { SetFirstFace(f["land.x"], "2;0,1;"); },
         "land.x: a face with fewer than three corners"},
        {"a count that does not match its data", [](Files& f) { Replace(f["castle.x"], "_mesh {\n  ", "_mesh {\n  1"); },
         "castle.x: Mesh castle_mesh: counts do not match the data"},
        {"hull faces wound inward", [](Files& f) { ReverseFaces(f["smallship/smallship.x"]); },
         "smallship/smallship.x: a triangle wound against its normals"},
        {"shared vertices that leave no room to clip", [octahedron](Files& f) { f["shot.x"] = octahedron; },
         "shot.x: too few vertices to clip it at the sea plane"},
        {"a zero-area triangle", [degenerate](Files& f) { f["shot.x"] = degenerate; }, "shot.x: a degenerate triangle"},
        {"a wrong frame name", [](Files& f) { Replace(f["tinyship/mast.x"], "Frame mast {", "Frame Mast {"); },
         "tinyship/mast.x: needs one frame named mast"},
        {"a castle moved into the fields", [](Files& f) { SetTransform(f["castle.x"], "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1"); },
         "castle.x: reaches into the fields or beyond the sky"},
        {"a castle raised high above the ships",
         [](Files& f) { SetTransform(f["castle.x"], "1,0,0,0,0,1,0,0,0,0,1,0,150,40,0,1"); },
         "castle.x: towers over the ships"},
    };
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so no damage carries over into the next case or into the
        // shared set.
        Files files = meshtest::GeneratedMeshes();
        c.breakIt(files);
        std::vector<std::string> messages = Check(files);
        bool found = false;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the expected text. Any message may match, because one damage can
        // cause several reports.
        for (const auto& m : messages) found = found || m.rfind(c.expected, 0) == 0;
        EXPECT_TRUE(found) << c.what << ": got " << (messages.empty() ? "nothing" : messages.front());
    }
}

}  // namespace
