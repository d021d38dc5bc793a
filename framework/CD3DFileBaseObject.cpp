/*
 * Links scene nodes into a tree and passes each operation down it. A node points to its first
 * child and the children are chained through m_pNext, so every walk here loops along one chain and
 * goes deeper only through the child's own virtual method. Deleting a node deletes its subtree.
 * The two searches share their result pointer across the whole walk, so the caller must null it
 * first.
 */
#include "framework/CD3DFileBaseObject.h"

#include <cstring>

CD3DFileBaseObject::CD3DFileBaseObject(const char* name) {
    if (name) {
        std::strncpy(m_strName, name, sizeof m_strName - 1);
        m_strName[sizeof m_strName - 1] = '\0';
    }
}

// Frees the children but not this node's siblings, which belong to the parent's loop. The next
// link is read before the delete destroys it.
CD3DFileBaseObject::~CD3DFileBaseObject() {
    CD3DFileBaseObject* child = m_pChild;
    while (child) {
        CD3DFileBaseObject* next = child->m_pNext;
        child->m_pNext = nullptr;
        delete child;
        child = next;
    }
}

void CD3DFileBaseObject::AddChild(CD3DFileBaseObject* child) {
    // The slot starts as the head pointer, so an empty list needs no special case. Children stay
    // in the order they were added.
    CD3DFileBaseObject** slot = &m_pChild;
    while (*slot) slot = &(*slot)->m_pNext;
    *slot = child;
}

HRESULT CD3DFileBaseObject::RenderChildren(IDirect3DDevice3* device, IDirect3DMaterial3* material, bool clipped) {
    for (CD3DFileBaseObject* c = m_pChild; c; c = c->m_pNext) {
        if (clipped)
            c->RenderClipped(device, material);
        else
            c->Render(device, material);
    }
    return S_OK;
}

void CD3DFileBaseObject::ClipChildren(const float plane[4]) {
    for (CD3DFileBaseObject* c = m_pChild; c; c = c->m_pNext) c->ClipByPlane(plane);
}

void CD3DFileBaseObject::ClipByPlane(const float plane[4]) { ClipChildren(plane); }

void CD3DFileBaseObject::FindFrameMatrix(const char* name, D3DMATRIX** matrix) {
    // The result is tested before each child, so the first match ends the walk.
    for (CD3DFileBaseObject* c = m_pChild; c && !*matrix; c = c->m_pNext) c->FindFrameMatrix(name, matrix);
}

void CD3DFileBaseObject::GetMeshData(const char* name, D3DVERTEX** vertices, DWORD* vertexCount, WORD** indices,
                                     DWORD* indexCount) {
    for (CD3DFileBaseObject* c = m_pChild; c && !*vertices; c = c->m_pNext)
        c->GetMeshData(name, vertices, vertexCount, indices, indexCount);
}
