// The mesh module of the generator: writes every .x file of the game, then checks the files as
// written.
#include <cstdio>

#include "tools/resgen/MeshChecks.h"
#include "tools/resgen/MeshFiles.h"
#include "tools/resgen/generator.h"

namespace resgen {

namespace {

// Builds everything in memory, ships first, then scenery, then gulls. Only the scenery depends on
// the seed.
std::vector<MeshFile> AllMeshes(uint32_t seed) {
    std::vector<MeshFile> all;
    auto take = [&all](std::vector<MeshFile> files) {
        for (auto& f : files) all.push_back(std::move(f));
    };
    for (const auto& shipClass : ShipClassSpecs()) take(BuildShipMeshes(shipClass));
    take(BuildSceneryMeshes(seed));
    take(BuildGullMeshes());
    return all;
}

bool GenerateMeshes(Context& ctx) {
    size_t triangles = 0, files = 0;
    bool ok = true;
    for (const MeshFile& f : AllMeshes(ctx.seed)) {
        std::string text = FormatXFile(f.frame, f.transform, f.mesh, f.material);
        // The write stands left of &&, so after one failure the remaining meshes are still written
        // while ok stays false.
        ok = ctx.WriteFile(f.name, text.data(), text.size()) && ok;
        triangles += f.mesh.TriangleCount();
        ++files;
    }
    std::printf("resgen: %zu meshes, %zu triangles\n", files, triangles);
    return ok;
}

bool CheckMeshes(Context& ctx) {
    // The checker reaches files and reports only through these two callbacks. The first returns
    // false for a missing or empty file alike; the second passes each message to ctx.Fail, so it
    // counts towards the exit code.
    int failures = CheckMeshFiles(
        [&ctx](const std::string& name, std::string& text) {
            std::vector<uint8_t> bytes = ctx.ReadFile(name);
            text.assign(bytes.begin(), bytes.end());
            return !bytes.empty();
        },
        [&ctx](const std::string& message) { ctx.Fail("meshes: " + message); });
    return failures == 0;
}

Module reg("meshes", 30, &GenerateMeshes, &CheckMeshes);

}  // namespace

}  // namespace resgen
