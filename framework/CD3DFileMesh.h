// A mesh of a `.x` scene tree: an indexed triangle list with per-vertex normals and texture
// coordinates, the material and texture name the file gave, and its geometry clipped at a plane.
#pragma once

#include <memory>
#include <vector>

#include "framework/CD3DFileBaseObject.h"

class CD3DFileMesh : public CD3DFileBaseObject {
public:
    explicit CD3DFileMesh(const char* name);
    ~CD3DFileMesh() override;

    HRESULT Render(IDirect3DDevice3* device, IDirect3DMaterial3* material) override;
    // Draws the geometry of the last ClipByPlane (nothing before the first one).
    HRESULT RenderClipped(IDirect3DDevice3* device, IDirect3DMaterial3* material) override;
    void ClipByPlane(const float plane[4]) override;
    void GetMeshData(const char* name, D3DVERTEX** vertices, DWORD* vertexCount, WORD** indices,
                     DWORD* indexCount) override;

    // Takes the geometry (indices below the vertex count, a multiple of three) and sizes the clip
    // arrays for the worst case, six vertices and six indices per triangle.
    void SetGeometry(std::vector<D3DVERTEX> vertices, std::vector<WORD> indices);
    // Per-vertex normals: the sum of the unit normals of the triangles around each vertex.
    void ComputeNormals();
    void SetTextureName(const char* name);

    D3DVERTEX* Vertices() { return m_Vertices.data(); }
    DWORD VertexCount() const { return DWORD(m_Vertices.size()); }
    const std::vector<WORD>& Indices() const { return m_Indices; }
    const D3DVERTEX* ClippedVertices() const { return m_ClippedVertices.get(); }
    DWORD ClippedVertexCount() const { return m_dwNumClippedVertices; }
    const WORD* ClippedIndices() const { return m_ClippedIndices.get(); }
    DWORD ClippedIndexCount() const { return m_dwNumClippedIndices; }
    const char* TextureName() const { return m_strTexture; }

    D3DMATERIAL m_mtrl;  // from the file; drawing uses the caller's material

private:
    HRESULT Draw(IDirect3DDevice3* device, IDirect3DMaterial3* material, D3DVERTEX* vertices, DWORD vertexCount,
                 WORD* indices, DWORD indexCount);
    bool AppendClipped(const D3DVERTEX* polygon, int count);

    char m_strTexture[80] = {};
    std::vector<D3DVERTEX> m_Vertices;
    std::vector<WORD> m_Indices;
    // Sized for the worst case at load, so that clipping never allocates; left unwritten there, so
    // the memory a clip never reaches is never touched.
    std::unique_ptr<D3DVERTEX[]> m_ClippedVertices;
    std::unique_ptr<WORD[]> m_ClippedIndices;
    size_t m_nClippedCapacity = 0;  // of either array
    DWORD m_dwNumClippedVertices = 0;
    DWORD m_dwNumClippedIndices = 0;
    bool m_bClipIncomplete = false;  // the clip did not fit 16-bit indices: draw unclipped
};

// Zeroes the material, then diffuse = ambient = (r, g, b, 1), ramp size 16.
void InitMaterial(D3DMATERIAL* material, float r, float g, float b);
