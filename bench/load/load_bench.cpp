// Loads a set of generated textures through the texture manager and generated meshes through the
// `.x` reader, and prints how many of each load per second.
#include <IL/il.h>
#include <IL/ilu.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/CTexManager6.h"
#include "framework/XFileLoader.h"
#include "ImageFixtures.h"
#include "TestDevice.h"

namespace {

// A closed grid of quads like a ship hull: (cells + 1)^2 vertices, cells^2 quad faces.
std::string MakeMesh(int cells) {
    std::string s = "xof 0303txt 0032\nFrame Hull {\n Mesh HullMesh {\n";
    // A row of quads needs one more vertex than it has cells: 12 cells give 13 * 13 = 169 vertices
    // and 144 faces.
    const int side = cells + 1;
    s += std::to_string(side * side) + ";\n";
    char line[96];
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            // The height steps through 0 to 0.4, so the surface is not flat. The last vertex ends
            // in ";;", which closes the list, and the others in ";,".
            std::snprintf(line, sizeof line, "%g;%g;%g;%s\n", x * 0.25, 0.1 * ((x * 7 + z * 3) % 5), z * 0.25,
                          z == side - 1 && x == side - 1 ? ";" : ",");
            s += line;
        }
    }
    s += std::to_string(cells * cells) + ";\n";
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // Vertices are numbered row by row, so adding side moves one row on. With 12 cells, x
            // = 1 and z = 2 give i = 2 * 13 + 1 = 27 and the face 27, 40, 41, 28.
            int i = z * side + x;
            std::snprintf(line, sizeof line, "4;%d,%d,%d,%d;%s\n", i, i + side, i + side + 1, i + 1,
                          z == cells - 1 && x == cells - 1 ? ";" : ",");
            s += line;
        }
    }
    s += " MeshTextureCoords {\n" + std::to_string(side * side) + ";\n";
    for (int i = 0; i < side * side; ++i) s += i + 1 < side * side ? "0.5;0.5;,\n" : "0.5;0.5;;\n";
    s += " }\n }\n}\n";
    return s;
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    ilInit();
    iluInit();

    std::vector<std::vector<uint8_t>> images;
    for (int i = 0; i < 16; ++i) {
        // The multiplication spreads one value over the colour bytes in different strengths: x =
        // 10, y = 4, i = 3 at level 0 gives 65 (0x41), hence 0x4182C3.
        auto pixel = [i](int x, int y, int level) { return uint32_t((x * 5 + y * 3 + i + level * 40) & 0xFF) * 0x010203u; };
        // Odd images are JPEG and even ones DDS, eight of each, so the single texture figure mixes
        // both formats.
        images.push_back(i % 2 ? fixtures::MakeJpeg(256, 256, pixel) : fixtures::MakeDds(256, 256, 1, true, pixel));
    }
    std::vector<std::string> meshes;
    // Sizes run from 12 to 27 cells a side, that is 169 to 784 vertices.
    for (int i = 0; i < 16; ++i) meshes.push_back(MakeMesh(12 + i));

    testing_device::Display display;
    if (!display.Ok()) {
        std::fprintf(stderr, "load: no display: %s\n", display.Error().c_str());
        return 1;
    }
    CTexManager6 textures;
    textures.Init(display.DirectDraw(), display.Device());
    const int textureRounds = 8;
    // The clock starts only once the fixtures and the device are ready, so their cost stays out of
    // the figure.
    auto start = std::chrono::steady_clock::now();
    int loaded = 0;
    for (int round = 0; round < textureRounds; ++round) {
        for (size_t i = 0; i < images.size(); ++i) {
            std::string name = "t" + std::to_string(i);
            // The comparison adds 1 for a texture and 0 for null, so a failed load lowers the
            // count that the exit status checks.
            loaded += textures.LoadTexture(name.c_str(), images[i].data(), DWORD(images[i].size()), 200, 0, 1) != nullptr;
        }
        // The same sixteen names come back in the next round, so the textures are released first.
        // The release is part of the measured time.
        textures.ReleaseAll();
    }
    double textureTime = Seconds(start);

    const int meshRounds = 20;
    int parsed = 0;
    start = std::chrono::steady_clock::now();
    for (int round = 0; round < meshRounds; ++round) {
        for (const std::string& text : meshes) {
            CD3DFileFrame* root = LoadXFileFromMemory(text.data(), DWORD(text.size()));
            parsed += root != nullptr;
            // Freeing the frame tree is timed with the parsing; deleting null after a failed parse
            // does nothing.
            delete root;
        }
    }
    double meshTime = Seconds(start);

    std::printf("textures per second: %.1f\n", loaded / textureTime);
    std::printf("meshes per second: %.1f\n", parsed / meshTime);
    ilShutDown();
    // Success needs all 8 * 16 = 128 texture loads and all 20 * 16 = 320 mesh parses.
    return loaded == textureRounds * int(images.size()) && parsed == meshRounds * int(meshes.size()) ? 0 : 1;
}
