/*
 * Loads the expected mesh files into one Checker, then tests them singly and against each other.
 * Load judges a file by itself and keeps its parsed content in the Checker's map; the ship, morph,
 * gull, shot and scenery checks fetch it from there through File, so loading must come first. File
 * gives null for a file without exactly one mesh, which lets the later checks pass over what has
 * been reported already. Each broken rule goes through Bad, which reports it and adds to the count
 * returned at the end.
 */
#include "tools/resgen/MeshChecks.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/resgen/MeshFiles.h"
#include "tools/resgen/MeshShipTable.h"
#include "tools/resgen/MeshXReader.h"

namespace resgen {

namespace {

const char* const kGullFrames[] = {"gull_bottom.x", "gull_middle.x", "gull_top.x"};

// A face of n corners is fanned into n - 2 triangles. The test keeps the unsigned subtraction from
// wrapping round on shorter faces.
size_t TriangleCount(const XMeshInfo& m) {
    size_t n = 0;
    for (const auto& f : m.faces) n += f.size() >= 3 ? f.size() - 2 : 0;
    return n;
}

class Checker {
public:
    Checker(const Report& fail) : fail_(fail) {}

    void Bad(const std::string& name, const std::string& why) {
        fail_(name + ": " + why);
        ++failures_;
    }
    int Failures() const { return failures_; }

    // Parses one file and checks what every mesh file must meet; the parsed mesh when usable.
    const XMeshInfo* Load(const std::string& name, const std::string& text) {
        // The entry is created before parsing. Map entries don't move when others are added, so
        // pointers into it last as long as the Checker.
        XFileInfo& info = files_[name];
        std::string error;
        // The comma reports first and then yields the null result. This form marks faults that end
        // the checking of a file; a plain Bad lets the rest go on, so one run can list several.
        if (!ReadXText(text, info, error)) return Bad(name, error), nullptr;
        if (info.frames.size() != 1 || info.frames[0] != FrameNameOf(name))
            Bad(name, "needs one frame named " + FrameNameOf(name));
        if (info.transform.size() != 16) Bad(name, "frame without a transform");
        if (info.meshes.size() != 1) return Bad(name, "needs exactly one mesh"), nullptr;
        const XMeshInfo& m = info.meshes[0];
        const size_t n = m.positions.size();
        if (n == 0 || n > 65535) return Bad(name, "vertex count out of range"), nullptr;
        for (const auto& f : m.faces) {
            if (f.size() < 3) return Bad(name, "a face with fewer than three corners"), nullptr;
            for (uint32_t i : f)
                if (i >= n) return Bad(name, "a face index beyond the vertices"), nullptr;
        }
        // Normals must be indexed by the very same face lists as positions. Then vertex i owns
        // normal i, which CheckTriangles relies on.
        if (m.normals.size() != n || m.normalFaces != m.faces) Bad(name, "normals do not match the mesh");
        // One report per file is enough, hence the break.
        for (const Vec3& v : m.normals)
            if (std::fabs(Length(v) - 1) > 1e-3f) {
                Bad(name, "a normal is not of unit length");
                break;
            }
        // The coordinates lie in one flat list, u and v for each vertex.
        if (m.uvs.size() != 2 * n) Bad(name, "texture coordinates do not match the vertices");
        if (m.materialLists != 1 || m.materialCount != 1 || m.materials != 1 ||
            m.faceMaterials.size() != m.faces.size() ||
            std::any_of(m.faceMaterials.begin(), m.faceMaterials.end(), [](uint32_t i) { return i != 0; }))
            Bad(name, "needs one material for all faces");
        CheckTriangles(name, m);
        // Clipping appends at most two triangles of three new vertices per triangle into arrays
        // of five times the vertex count.
        if (6 * TriangleCount(m) > 5 * n) Bad(name, "too few vertices to clip it at the sea plane");
        return &m;
    }

    // Zero-area triangles, and windings that disagree with the normals written for them.
    void CheckTriangles(const std::string& name, const XMeshInfo& m) {
        // With a wrong count the normals can't be looked up by vertex; Load has reported that, and
        // the areas are still checked.
        bool normals = m.normals.size() == m.positions.size();
        for (const auto& f : m.faces)
            for (size_t k = 1; k + 1 < f.size(); ++k) {
                Vec3 a = m.positions[f[0]], b = m.positions[f[k]], c = m.positions[f[k + 1]];
                Vec3 cross = Cross(b - a, c - a);
                // Bounds twice the area, by the same figure below which MeshBuilder drops a
                // triangle.
                if (Length(cross) < 1e-7f) return Bad(name, "a degenerate triangle");
                // Smooth normals may lean away from the face at a single corner, so the sum of the
                // three is compared. The first fault ends the check for this mesh.
                if (normals && Dot(cross, m.normals[f[0]] + m.normals[f[k]] + m.normals[f[k + 1]]) <= 0)
                    return Bad(name, "a triangle wound against its normals");
            }
    }

    const XFileInfo* File(const std::string& name) const {
        auto it = files_.find(name);
        return it == files_.end() || it->second.meshes.size() != 1 ? nullptr : &it->second;
    }

    // Key frames morph vertex by vertex: same count, same faces.
    void MorphSet(const std::vector<std::string>& names) {
        // Comparing each frame with the first is enough to make them all agree. names must hold at
        // least one entry, and without a usable first frame nothing is compared.
        const XFileInfo* first = File(names[0]);
        if (!first) return;
        for (size_t k = 1; k < names.size(); ++k) {
            const XFileInfo* f = File(names[k]);
            if (f && (f->meshes[0].positions.size() != first->meshes[0].positions.size() ||
                      f->meshes[0].faces != first->meshes[0].faces))
                Bad(names[k], "does not match " + names[0] + " vertex for vertex");
        }
    }

private:
    Report fail_;
    int failures_ = 0;
    std::map<std::string, XFileInfo> files_;
};

struct Box {
    // Starts inside out, so the first point added sets both corners; with no points it stays that
    // way.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    void Add(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

Box BoundsOf(const XMeshInfo& m) {
    Box b;
    for (const Vec3& p : m.positions) b.Add(p);
    return b;
}

// Measures to the vertices, not to the faces between them, so a part passes only if it has a
// corner near the point.
float Nearest(const XMeshInfo& m, Vec3 p) {
    float best = 1e30f;
    for (const Vec3& v : m.positions) best = std::min(best, Length(v - p));
    return best;
}

// Positive for a closed surface wound outward.
float SignedVolume(const XMeshInfo& m) {
    // Adds up tetrahedra from the origin to each triangle, each product being six times a volume.
    // On a closed surface the parts outside cancel, so the place of the origin doesn't matter.
    double v = 0;
    for (const auto& f : m.faces)
        for (size_t k = 1; k + 1 < f.size(); ++k)
            v += Dot(m.positions[f[0]], Cross(m.positions[f[k]], m.positions[f[k + 1]]));
    return static_cast<float>(v / 6);
}

void CheckShip(Checker& c, const ShipClassSpec& shipClass) {
    if (const XFileInfo* f = c.File(shipClass.Hull())) {
        const XMeshInfo& hull = f->meshes[0];
        Box b = BoundsOf(hull);
        const float length = b.hi.x - b.lo.x, cells = shipClass.cells * kCellPitch;
        // Written as a negated pair so that a waterline merely touching the lowest or highest
        // point fails as well.
        if (!(b.lo.y < shipClass.Waterline() && shipClass.Waterline() < b.hi.y)) c.Bad(shipClass.Hull(), "does not reach through the waterline");
        // If the cells span 20, lengths from 18.5 to 23 pass.
        if (length < cells - 1.5f || length > cells + 3.0f) c.Bad(shipClass.Hull(), "length does not fit its cells");
        // The sum of the two ends is twice the midpoint, so the centre may be off by 1.5.
        if (std::fabs(b.lo.x + b.hi.x) > 3.0f) c.Bad(shipClass.Hull(), "not centred between its first and last cell");
        if (SignedVolume(hull) <= 0) c.Bad(shipClass.Hull(), "faces wound inward");
    }
    for (const auto& m : shipClass.masts) {
        if (const XFileInfo* f = c.File(m.mast))
            if (Nearest(f->meshes[0], m.foot) > 0.5f) c.Bad(m.mast, "does not stand on its foot");
        if (const XFileInfo* f = c.File(m.stump)) {
            Box b = BoundsOf(f->meshes[0]);
            // The box's diagonal limits the stump in all directions at once, so a full mast under
            // a stump's name is caught.
            if (Nearest(f->meshes[0], m.foot) > 0.5f || Length(b.hi - b.lo) > 2.0f)
                c.Bad(m.stump, "is not a stub at its mast's foot");
        }
    }
    for (const auto& flag : shipClass.flags) {
        std::vector<std::string> frames;
        for (int k = 0; k < kFlagFrames; ++k) frames.push_back(FlagFrameName(flag, k));
        // The frames must match each other before they are placed one by one below.
        c.MorphSet(frames);
        for (const auto& name : frames) {
            const XFileInfo* f = c.File(name);
            if (!f) continue;
            // The cloth hangs from the attachment point and streams along +x, which the game
            // turns onto the wind.
            if (Nearest(f->meshes[0], flag.attach) > 1e-3f || BoundsOf(f->meshes[0]).lo.x < flag.attach.x - 1e-3f)
                c.Bad(name, "does not fly from its attachment point along +x");
        }
    }
}

// Land and castle stand clear of both fields and inside the sky's wall, and in scale with the
// ships: no higher than two and a half times the tallest mast (`mastTop`, above the sea).
void CheckScenery(Checker& c, const std::string& name, float mastTop) {
    const XFileInfo* f = c.File(name);
    if (!f || f->transform.size() != 16) return;
    const float* m = f->transform.data();
    for (const Vec3& p : f->meshes[0].positions) {
        // The point is a row vector times the matrix, so the translation sits in elements 12 to
        // 14.
        Vec3 w{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
               p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
        // A point is in the fields only if both x and z are within bounds: (44, 30) passes, (44,
        // 20) does not. The outer limit is a circle and ignores height.
        if ((std::fabs(w.x) < 45 && std::fabs(w.z) < 23) || std::sqrt(w.x * w.x + w.z * w.z) > 298)
            return c.Bad(name, "reaches into the fields or beyond the sky");
        if (w.y > 2.5f * mastTop) return c.Bad(name, "towers over the ships");
    }
}

// The top of the tallest standing mast, in ship coordinates.
float TallestMast(Checker& c) {
    // Starts at 0, which is also the result when no mast file can be used.
    float top = 0;
    for (const auto& shipClass : ShipClassSpecs())
        for (const auto& mast : shipClass.masts)
            if (const XFileInfo* f = c.File(mast.mast)) top = std::max(top, BoundsOf(f->meshes[0]).hi.y);
    return top;
}

}  // namespace

// Ship names come from the class table, so a mast or flag added there is expected here without
// further change. Files are loaded and reported in this order.
std::vector<std::string> ExpectedMeshNames() {
    std::vector<std::string> names;
    for (const auto& shipClass : ShipClassSpecs()) {
        names.push_back(shipClass.Hull());
        for (const auto& m : shipClass.masts) {
            names.push_back(m.mast);
            names.push_back(m.stump);
        }
        for (const auto& flag : shipClass.flags)
            for (int k = 0; k < kFlagFrames; ++k) names.push_back(FlagFrameName(flag, k));
    }
    for (const char* n : {"shot.x", "land.x", "castle.x"}) names.push_back(n);
    for (const char* n : kGullFrames) names.push_back(n);
    return names;
}

int CheckMeshFiles(const ReadText& read, const Report& fail) {
    Checker c(fail);
    for (const auto& name : ExpectedMeshNames()) {
        std::string text;
        if (!read(name, text)) {
            c.Bad(name, "missing");
            continue;
        }
        c.Load(name, text);
    }
    for (const auto& shipClass : ShipClassSpecs()) CheckShip(c, shipClass);
    c.MorphSet({kGullFrames[0], kGullFrames[1], kGullFrames[2]});
    if (const XFileInfo* f = c.File("gull_middle.x")) {
        Box b = BoundsOf(f->meshes[0]);
        if (b.hi.z - b.lo.z < 1.0f || b.hi.z - b.lo.z > 2.0f) c.Bad("gull_middle.x", "wing span not within 1 to 2");
    }
    if (const XFileInfo* f = c.File("shot.x")) {
        Box b = BoundsOf(f->meshes[0]);
        // One extreme in x and one in y are each held to 0.45 to 0.55 from the origin; the
        // volume's sign shows that the faces point outward.
        if (std::fabs(b.hi.x - 0.5f) > 0.05f || std::fabs(b.lo.y + 0.5f) > 0.05f || SignedVolume(f->meshes[0]) <= 0)
            c.Bad("shot.x", "not a ball of radius 0.5 about its origin");
    }
    // The scenery limit depends on the masts, so it is taken from the files loaded above.
    const float mastTop = TallestMast(c);
    CheckScenery(c, "land.x", mastTop);
    CheckScenery(c, "castle.x", mastTop);
    return c.Failures();
}

}  // namespace resgen
