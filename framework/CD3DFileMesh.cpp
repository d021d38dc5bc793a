/*
 * Keeps a mesh's source triangles, builds their normals, and draws either the whole mesh or the
 * part on the kept side of a plane. SetGeometry has to come first, because it sizes the arrays
 * that ClipByPlane fills through Cut and AppendClipped. RenderClipped then draws those arrays, so
 * it shows the latest plane until the next clip. The source vertices are never changed by
 * clipping, and both render paths end in Draw.
 */
#include "framework/CD3DFileMesh.h"

#include <cmath>
#include <cstring>

#include "framework/BitmapList.h"
#include "framework/CVector3.h"
#include "framework/d3dmath.h"

namespace {

// Clipped vertices are indexed by 16-bit indices.
constexpr size_t kMaxClippedVertices = 65535;

// Positive on the kept side, zero on the plane. The value is a true distance only if (a, b, c) has
// unit length, but clipping uses just its sign. For plane (0, 1, 0, -2) a vertex at y = 5 gives 3.
float Side(const float plane[4], const D3DVERTEX& v) {
    return plane[0] * v.x + plane[1] * v.y + plane[2] * v.z + plane[3];
}

// The point where edge X-Y crosses the plane: texture coordinates interpolated along the edge,
// the normal taken from Y.
D3DVERTEX Cut(const D3DVERTEX& x, const D3DVERTEX& y, const float plane[4]) {
    CVector3 from(x.x, x.y, x.z), to(y.x, y.y, y.z);
    CVector3 cut;
    IntersectLinePlane(cut, from, to - from, plane);
    float edge = (to - from).Length();
    // The fraction of the edge from X to the crossing: side values 3 and -1 give 0.75, so tu
    // running from 0 to 1 becomes 0.75. An edge of no length takes X's texture coordinates instead
    // of dividing by zero.
    float f = edge > 0 ? (cut - from).Length() / edge : 0.0f;
    D3DVERTEX v = y;
    v.x = cut.x;
    v.y = cut.y;
    v.z = cut.z;
    v.tu = x.tu + (y.tu - x.tu) * f;
    v.tv = x.tv + (y.tv - x.tv) * f;
    return v;
}

}  // namespace

void InitMaterial(D3DMATERIAL* material, float r, float g, float b) {
    std::memset(material, 0, sizeof *material);
    material->dwSize = sizeof *material;
    material->diffuse.r = material->ambient.r = r;
    material->diffuse.g = material->ambient.g = g;
    material->diffuse.b = material->ambient.b = b;
    material->diffuse.a = material->ambient.a = 1.0f;
    material->dwRampSize = 16;
}

CD3DFileMesh::CD3DFileMesh(const char* name) : CD3DFileBaseObject(name) { InitMaterial(&m_mtrl, 1, 1, 1); }

// The stored name is the mesh's only link to its entry in the bitmap list, so it must still be the
// name the entry was added under.
CD3DFileMesh::~CD3DFileMesh() { RemoveBitmap(m_strTexture); }

void CD3DFileMesh::SetGeometry(std::vector<D3DVERTEX> vertices, std::vector<WORD> indices) {
    m_Vertices = std::move(vertices);
    m_Indices = std::move(indices);
    size_t worst = m_Indices.size() * 2;  // six per triangle of three indices
    // 100 triangles have 300 indices and get 600 slots. The cap takes effect from 10923 triangles,
    // whose worst case of 65538 no longer fits.
    m_nClippedCapacity = worst < kMaxClippedVertices ? worst : kMaxClippedVertices;
    m_ClippedVertices.reset(new D3DVERTEX[m_nClippedCapacity]);
    m_ClippedIndices.reset(new WORD[m_nClippedCapacity]);
    m_dwNumClippedVertices = m_dwNumClippedIndices = 0;
}

void CD3DFileMesh::ComputeNormals() {
    // Cleared first because the loop below accumulates; normals already present would otherwise be
    // mixed into the sums.
    for (D3DVERTEX& v : m_Vertices) v.nx = v.ny = v.nz = 0;
    for (size_t i = 0; i + 2 < m_Indices.size(); i += 3) {
        D3DVERTEX* corner[3] = {&m_Vertices[m_Indices[i]], &m_Vertices[m_Indices[i + 1]], &m_Vertices[m_Indices[i + 2]]};
        CVector3 p0(corner[0]->x, corner[0]->y, corner[0]->z);
        CVector3 p1(corner[1]->x, corner[1]->y, corner[1]->z);
        CVector3 p2(corner[2]->x, corner[2]->y, corner[2]->z);
        CVector3 n = (p1 - p0).Cross(p2 - p1);
        float length = n.Length();
        if (!(length > 0)) continue;  // a degenerate triangle has no direction to add
        // Unit length before summing gives a large and a small triangle equal weight at a shared
        // vertex.
        n = n / length;
        for (D3DVERTEX* v : corner) {
            v->nx += n.x;
            v->ny += n.y;
            v->nz += n.z;
        }
    }
    for (D3DVERTEX& v : m_Vertices) {
        float length = std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz);
        // A vertex that no usable triangle touches, or whose normals cancel out, keeps a zero
        // normal.
        if (length > 0) {
            v.nx /= length;
            v.ny /= length;
            v.nz /= length;
        }
    }
}

void CD3DFileMesh::SetTextureName(const char* name) {
    std::strncpy(m_strTexture, name ? name : "", sizeof m_strTexture - 1);
    m_strTexture[sizeof m_strTexture - 1] = '\0';
}

HRESULT CD3DFileMesh::Draw(IDirect3DDevice3* device, IDirect3DMaterial3* material, D3DVERTEX* vertices,
                           DWORD vertexCount, WORD* indices, DWORD indexCount) {
    // Nothing to draw is not a draw: a device failure here would start a needless restore.
    if (indexCount == 0) return S_OK;
    if (material) {
        D3DMATERIALHANDLE handle = 0;
        material->GetHandle(device, &handle);
        device->SetLightState(D3DLIGHTSTATE_MATERIAL, handle);
    }
    // The vertex format flags must match the layout of D3DVERTEX: position, normal, one pair of
    // texture coordinates.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, vertices, vertexCount,
                                 indices, indexCount, D3DDP_WAIT);
    if (material) device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
    return S_OK;
}

HRESULT CD3DFileMesh::Render(IDirect3DDevice3* device, IDirect3DMaterial3* material) {
    return Draw(device, material, m_Vertices.data(), VertexCount(), m_Indices.data(), DWORD(m_Indices.size()));
}

HRESULT CD3DFileMesh::RenderClipped(IDirect3DDevice3* device, IDirect3DMaterial3* material) {
    if (m_bClipIncomplete) return Render(device, material);
    return Draw(device, material, m_ClippedVertices.get(), m_dwNumClippedVertices, m_ClippedIndices.get(),
                m_dwNumClippedIndices);
}

bool CD3DFileMesh::AppendClipped(const D3DVERTEX* polygon, int count) {
    // A fan over the kept polygon, in the source triangle's winding, three fresh vertices a triangle.
    size_t needed = size_t(count - 2) * 3;
    // Tested before anything is written, so a polygon goes in whole or not at all. Three corners
    // need 3 slots, four need 6.
    if (m_dwNumClippedVertices + needed > m_nClippedCapacity) return false;
    for (int t = 1; t + 1 < count; ++t) {
        const D3DVERTEX* corners[3] = {&polygon[0], &polygon[t], &polygon[t + 1]};
        for (const D3DVERTEX* c : corners) {
            m_ClippedVertices[m_dwNumClippedVertices] = *c;
            // Vertices and indices grow in step, so the indices simply run 0, 1, 2 and one
            // capacity serves both arrays.
            m_ClippedIndices[m_dwNumClippedIndices++] = WORD(m_dwNumClippedVertices++);
        }
    }
    return true;
}

void CD3DFileMesh::ClipByPlane(const float plane[4]) {
    m_dwNumClippedVertices = m_dwNumClippedIndices = 0;
    m_bClipIncomplete = false;
    for (size_t i = 0; i + 2 < m_Indices.size() && !m_bClipIncomplete; i += 3) {
        const D3DVERTEX* v[3] = {&m_Vertices[m_Indices[i]], &m_Vertices[m_Indices[i + 1]], &m_Vertices[m_Indices[i + 2]]};
        float d[3] = {Side(plane, *v[0]), Side(plane, *v[1]), Side(plane, *v[2])};
        D3DVERTEX polygon[4];
        int count = 0;
        // Must precede the next test: a triangle lying in the plane has three zeros, passes both,
        // and is kept.
        if (d[0] >= 0 && d[1] >= 0 && d[2] >= 0) {
            polygon[0] = *v[0];
            polygon[1] = *v[1];
            polygon[2] = *v[2];
            count = 3;
        } else if (d[0] <= 0 && d[1] <= 0 && d[2] <= 0) {
            continue;
        } else {
            // Walk the corners in order, keeping those on the plane's side and the crossing of each
            // edge that changes side; a corner on the plane is kept and starts no crossing. Edges are
            // cut in the direction A-B, A-C, B-C whichever way they are walked.
            for (int a = 0; a < 3; ++a) {
                int b = (a + 1) % 3;
                // Sides (2, -1, -1) give A, cut A-B, cut A-C: three points. Sides (2, 1, -1) give
                // A, B, cut B-C, cut A-C: four, the most the polygon array holds.
                if (d[a] >= 0) polygon[count++] = *v[a];
                if (d[a] * d[b] < 0) {
                    // Cut takes the normal from its second argument, so the crossing gets that of
                    // the later corner.
                    int from = a < b ? a : b, to = a < b ? b : a;
                    polygon[count++] = Cut(*v[from], *v[to], plane);
                }
            }
        }
        if (!AppendClipped(polygon, count)) m_bClipIncomplete = true;
    }
    // A mesh has no transform of its own, so its children take the plane unchanged.
    ClipChildren(plane);
}

void CD3DFileMesh::GetMeshData(const char*, D3DVERTEX** vertices, DWORD* vertexCount, WORD** indices,
                               DWORD* indexCount) {
    if (*vertices) return;
    *vertices = m_Vertices.data();
    *vertexCount = VertexCount();
    *indices = m_Indices.data();
    *indexCount = DWORD(m_Indices.size());
}
