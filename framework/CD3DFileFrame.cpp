/*
 * Applies a frame's matrix to everything below it. Drawing multiplies the matrix into the device's
 * world transform for the children and then puts the old one back, while clipping moves the plane
 * into local coordinates instead of moving the vertices.
 */
#include "framework/CD3DFileFrame.h"

#include <cstring>

#include "framework/CMatrix4.h"
#include "framework/d3dmath.h"

CD3DFileFrame::CD3DFileFrame(const char* name) : CD3DFileBaseObject(name), m_mat{} {
    m_mat._11 = m_mat._22 = m_mat._33 = m_mat._44 = 1.0f;
}

HRESULT CD3DFileFrame::RenderWithTransform(IDirect3DDevice3* device, IDirect3DMaterial3* material, bool clipped) {
    // A frame without children changes no device state.
    if (!m_pChild) return S_OK;
    D3DMATRIX saved, world;
    device->GetTransform(D3DTRANSFORMSTATE_WORLD, &saved);
    MatrixMultiply(world, saved, m_mat);
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    RenderChildren(device, material, clipped);
    // Siblings drawn after this frame must start from the parent's transform, so the saved matrix
    // is put back.
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &saved);
    return S_OK;
}

HRESULT CD3DFileFrame::Render(IDirect3DDevice3* device, IDirect3DMaterial3* material) {
    return RenderWithTransform(device, material, false);
}

HRESULT CD3DFileFrame::RenderClipped(IDirect3DDevice3* device, IDirect3DMaterial3* material) {
    return RenderWithTransform(device, material, true);
}

void CD3DFileFrame::ClipByPlane(const float plane[4]) {
    // Each nested frame converts the plane once more, so a mesh gets it in the coordinates of its
    // own vertices.
    const CMatrix4 transform(m_mat);
    float local[4];
    TransformPlane(plane, local, transform.GetRotation(), transform.GetPosition());
    ClipChildren(local);
}

void CD3DFileFrame::FindFrameMatrix(const char* name, D3DMATRIX** matrix) {
    if (*matrix) return;
    // The comparison is case-sensitive and a frame is tested before its children. The pointer
    // returned refers to the live matrix: writing through it moves the frame, and it dies with the
    // node.
    if (std::strcmp(m_strName, name) == 0) {
        *matrix = &m_mat;
        return;
    }
    CD3DFileBaseObject::FindFrameMatrix(name, matrix);
}
