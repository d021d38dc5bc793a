// A review picture of the ships as the game would show them: each class's hull, standing masts
// and first flag frame, read back from the written .x files, drawn with its atlas by a small
// z-buffered rasteriser (three-quarter view from above the bow, one light, the sea line shaded).
#pragma once

#include <string>
#include <vector>

#include "tools/resgen/TextureImage.h"

namespace resgen {

struct PreviewTriangle {
    float p[3][3];   // positions
    float uv[3][2];  // texture coordinates
};

class ShipPreview {
public:
    ShipPreview(int width, int height) : image_(width, height, {0.55f, 0.7f, 0.85f, 1}) {}

    // Adds the triangles of a text .x file's meshes, moved by its first frame's transform.
    // False (with the reason) when it does not parse.
    bool AddMesh(const std::string& text, std::string& error);
    // Draws what was added into the box, textured with the atlas; the sea below waterline.
    void Draw(const TextureImage& atlas, float waterline, int x, int y, int w, int h);
    TextureImage& Image() { return image_; }

private:
    std::vector<PreviewTriangle> triangles_;
    TextureImage image_;
    std::vector<float> depth_;
};

}  // namespace resgen
