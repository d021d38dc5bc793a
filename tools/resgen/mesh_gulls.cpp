// The gull in its three wing poses: wings down, level and raised. The three files are one mesh
// bent three ways, so they share vertex count and order, which the wing beat's morph needs.
// Local x points forward, y up, z to the side. Texture: the body at the left edge of the picture
// (u below 0.12), each wing from root (u 0.15) to tip (u 1), leading edge at v 0.
#include <cmath>

#include "tools/resgen/MeshFiles.h"
#include "tools/resgen/MeshHull.h"

namespace resgen {

namespace {

constexpr float kPi = 3.14159265f;

struct WingPose {
    float shoulder;  // inner panel's angle above level, radians
    float elbow;     // outer panel's further bend
};

MeshBuilder BuildGull(const WingPose& pose) {
    MeshBuilder out;
    // Body: a spindle from tail to beak with a round head.
    AddFacing(out, 8, 8, [](float s, float t) {
        float a = 2 * kPi * s;
        float x = -0.36f + 0.74f * t;
        float r = 0.075f * std::pow(std::max(0.0f, std::sin(kPi * std::min(1.0f, t * 1.05f))), 0.6f) + 0.001f;
        if (t > 0.8f) r *= 1 - 0.6f * (t - 0.8f) / 0.2f;  // the beak
        return Vec3{x, r * std::cos(a) * 0.9f, r * std::sin(a)};
    }, {0, 0, 0.12f, 1}, {0, -1, 0});
    // Tail: a fan behind the body.
    out.AddFlatTriangle({-0.3f, 0.01f, 0}, {-0.52f, 0.0f, 0.09f}, {-0.52f, 0.0f, -0.09f}, 0.05f, 0.5f, 0.1f,
                        1, 0.1f, 0);
    for (float side : {-1.0f, 1.0f}) {
        // s runs along the span, t along the chord from leading to trailing edge.
        auto wing = [&pose, side](float s, float t) {
            const float root = 0.05f, elbowAt = 0.4f, tip = 0.82f;
            float span = root + (tip - root) * s;
            float chord = s < 0.45f ? 0.24f - 0.04f * s : 0.182f * (1 - s) / 0.55f + 0.04f;
            float sweep = 0.18f * s * s;
            float x = 0.08f - sweep - chord * t;
            // Inner panel turned by the shoulder angle, the outer one further by the elbow.
            float inner = std::min(span, elbowAt), outer = std::max(0.0f, span - elbowAt);
            float y = inner * std::sin(pose.shoulder) + outer * std::sin(pose.shoulder + pose.elbow);
            float z = inner * std::cos(pose.shoulder) + outer * std::cos(pose.shoulder + pose.elbow);
            return Vec3{x, y + 0.01f, side * z};
        };
        AddFacing(out, 6, 2, wing, {0.15f, 0, 1, 1}, {0, 1, 0});
    }
    return out;
}

}  // namespace

std::vector<MeshFile> BuildGullMeshes() {
    const struct {
        const char* name;
        WingPose pose;
    } poses[] = {
        {"gull_bottom.x", {-0.55f, -0.35f}},
        {"gull_middle.x", {0.05f, -0.1f}},
        {"gull_top.x", {0.75f, 0.3f}},
    };
    std::vector<MeshFile> files;
    for (const auto& p : poses) {
        MeshFile f;
        f.name = p.name;
        f.frame = FrameNameOf(f.name);
        f.mesh = BuildGull(p.pose);
        f.material.texture = "gull";
        files.push_back(std::move(f));
    }
    return files;
}

}  // namespace resgen
