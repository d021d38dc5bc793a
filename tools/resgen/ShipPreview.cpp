/*
 * Gathers mesh triangles as a queue and paints them in software into one box of a shared picture.
 * AddMesh may be called several times to put a ship together; Draw then turns the whole queue to
 * the view, fits it to the box, fills it through the depth buffer and empties the queue for the
 * next ship. The picture lasts from one Draw to the next, while the depth buffer starts afresh.
 */
#include "tools/resgen/ShipPreview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/resgen/MeshXReader.h"

namespace resgen {
namespace {

struct V3 {
    float x, y, z;
};
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back unchanged, so a triangle without area gets a zero normal rather than
// NaN.
V3 Norm(V3 a) {
    float l = std::sqrt(Dot(a, a));
    return l > 0 ? V3{a.x / l, a.y / l, a.z / l} : a;
}

// The view: turned about y so the bow comes towards the viewer, then tilted down.
V3 View(const float p[3]) {
    // Radians, about 34 and 20 degrees. The returned z grows away from the viewer, which the depth
    // test in Draw relies on.
    const float yaw = 0.6f, pitch = 0.35f;
    float x = p[0] * std::cos(yaw) - p[2] * std::sin(yaw);
    float z = p[0] * std::sin(yaw) + p[2] * std::cos(yaw);
    float y = p[1] * std::cos(pitch) + z * std::sin(pitch);
    return {x, y, z * std::cos(pitch) - p[1] * std::sin(pitch)};
}

}  // namespace

bool ShipPreview::AddMesh(const std::string& text, std::string& error) {
    XFileInfo info;
    // Parsing ends before anything is queued, so a failed file adds no triangles and leaves
    // earlier ones in place.
    if (!ReadXText(text, info, error)) return false;
    for (const XMeshInfo& m : info.meshes) {
        auto place = [&](uint32_t i, float out[3]) {
            const Vec3& v = m.positions[i];
            if (info.transform.size() == 16) {
                const std::vector<float>& t = info.transform;  // row vectors: p * M
                out[0] = v.x * t[0] + v.y * t[4] + v.z * t[8] + t[12];
                out[1] = v.x * t[1] + v.y * t[5] + v.z * t[9] + t[13];
                out[2] = v.x * t[2] + v.y * t[6] + v.z * t[10] + t[14];
            } else {
                out[0] = v.x, out[1] = v.y, out[2] = v.z;
            }
        };
        // Each face becomes a fan around its first corner: 0 1 2 3 gives 0 1 2 and 0 2 3. Faces
        // with fewer than three corners give nothing.
        for (const auto& face : m.faces)
            for (size_t k = 1; k + 1 < face.size(); ++k) {
                PreviewTriangle t;
                uint32_t idx[3] = {face[0], face[k], face[k + 1]};
                for (int c = 0; c < 3; ++c) {
                    place(idx[c], t.p[c]);
                    // The uvs are a flat list of pairs, so index 3 needs at least 8 floats; a
                    // corner without its pair gets 0, 0.
                    bool hasUv = m.uvs.size() >= 2 * (static_cast<size_t>(idx[c]) + 1);
                    t.uv[c][0] = hasUv ? m.uvs[2 * idx[c]] : 0;
                    t.uv[c][1] = hasUv ? m.uvs[2 * idx[c] + 1] : 0;
                }
                triangles_.push_back(t);
            }
    }
    return true;
}

void ShipPreview::Draw(const TextureImage& atlas, float waterline, int bx, int by, int bw, int bh) {
    if (triangles_.empty() || atlas.Width() == 0) return;
    // Fit the view's bounding box into the cell.
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const PreviewTriangle& t : triangles_)
        for (const auto& p : t.p) {
            V3 v = View(p);
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
    // The tighter direction decides, and 0.9 leaves a margin: a view 20 by 10 in a box of 200 by
    // 200 gets 0.9 * min(10, 20) = 9 pixels per unit.
    float scale = 0.9f * std::min(bw / (maxX - minX), bh / (maxY - minY));
    float cx = bx + bw / 2.0f, cy = by + bh / 2.0f, mx = (minX + maxX) / 2, my = (minY + maxY) / 2;
    depth_.assign(static_cast<size_t>(image_.Width()) * image_.Height(), std::numeric_limits<float>::max());
    const V3 light = Norm({0.5f, 0.8f, 0.6f});
    for (const PreviewTriangle& t : triangles_) {
        V3 s[3];
        for (int c = 0; c < 3; ++c) {
            V3 v = View(t.p[c]);
            // Image rows run downwards, hence the minus for y. There is no perspective divide, so
            // depth and texture coordinates can be interpolated linearly across the screen.
            s[c] = {cx + (v.x - mx) * scale, cy - (v.y - my) * scale, v.z};
        }
        V3 n = Norm(Cross(Sub({t.p[1][0], t.p[1][1], t.p[1][2]}, {t.p[0][0], t.p[0][1], t.p[0][2]}),
                          Sub({t.p[2][0], t.p[2][1], t.p[2][2]}, {t.p[0][0], t.p[0][1], t.p[0][2]})));
        float shade = 0.45f + 0.55f * std::fabs(Dot(n, light));  // both sides: canvas is seen from either
        // Twice the signed area. Its sign follows the winding and cancels in the weights below, so
        // faces turned either way are drawn.
        float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        if (std::fabs(area) < 1e-6f) continue;
        // Clipping to the box keeps the ship off its neighbours. The extra 1 at the far ends makes
        // up for truncation, and the weights reject pixels outside the triangle.
        int x0 = std::max(bx, static_cast<int>(std::min({s[0].x, s[1].x, s[2].x})));
        int x1 = std::min(bx + bw - 1, static_cast<int>(std::max({s[0].x, s[1].x, s[2].x})) + 1);
        int y0 = std::max(by, static_cast<int>(std::min({s[0].y, s[1].y, s[2].y})));
        int y1 = std::min(by + bh - 1, static_cast<int>(std::max({s[0].y, s[1].y, s[2].y})) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // Each weight is the share of the area opposite its corner: 1 at that corner, 0 on
                // the far edge, negative beyond it.
                float w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
                float w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
                float& d = depth_[static_cast<size_t>(y) * image_.Width() + x];
                if (z >= d) continue;
                d = z;
                float u = w0 * t.uv[0][0] + w1 * t.uv[1][0] + w2 * t.uv[2][0];
                float v = w0 * t.uv[0][1] + w1 * t.uv[1][1] + w2 * t.uv[2][1];
                Rgba c = Scaled(atlas.Sample(u * atlas.Width(), v * atlas.Height()), shade);
                // Height before the view's tilt, taken per pixel, so the sea line can cut through
                // a triangle.
                float worldY = w0 * t.p[0][1] + w1 * t.p[1][1] + w2 * t.p[2][1];
                if (worldY < waterline) c = Mix(c, {0.1f, 0.3f, 0.45f, 1}, 0.75f);
                c.a = 1;
                image_.At(x, y) = c;
            }
    }
    triangles_.clear();
}

}  // namespace resgen
