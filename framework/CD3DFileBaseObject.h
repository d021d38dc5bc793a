// A node of a loaded `.x` scene tree. A node owns its first child and, through it, the child's
// sibling chain; siblings are walked in loops, never by recursion, so a long chain cannot exhaust
// the stack.
#pragma once

#include "platform/d3d.h"

class CD3DFileBaseObject {
public:
    explicit CD3DFileBaseObject(const char* name);
    virtual ~CD3DFileBaseObject();

    // Each operation acts on this node and its subtree.
    virtual HRESULT Render(IDirect3DDevice3* device, IDirect3DMaterial3* material) = 0;
    virtual HRESULT RenderClipped(IDirect3DDevice3* device, IDirect3DMaterial3* material) = 0;
    // Plane (a, b, c, d) in this node's parent coordinates; keeps a x + b y + c z + d >= 0.
    virtual void ClipByPlane(const float plane[4]);
    // Stops once *matrix is set.
    virtual void FindFrameMatrix(const char* name, D3DMATRIX** matrix);
    // The first mesh of the subtree (depth first); the name is not compared. Stops once *vertices is set.
    virtual void GetMeshData(const char* name, D3DVERTEX** vertices, DWORD* vertexCount, WORD** indices,
                             DWORD* indexCount);

    // Appends a node (taking ownership) after the last child.
    void AddChild(CD3DFileBaseObject* child);
    const char* GetName() const { return m_strName; }
    CD3DFileBaseObject* GetFirstChild() const { return m_pChild; }
    CD3DFileBaseObject* GetNext() const { return m_pNext; }

    CD3DFileBaseObject(const CD3DFileBaseObject&) = delete;
    CD3DFileBaseObject& operator=(const CD3DFileBaseObject&) = delete;

protected:
    HRESULT RenderChildren(IDirect3DDevice3* device, IDirect3DMaterial3* material, bool clipped);
    void ClipChildren(const float plane[4]);

    CD3DFileBaseObject* m_pNext = nullptr;
    CD3DFileBaseObject* m_pChild = nullptr;
    char m_strName[80] = {};
};
