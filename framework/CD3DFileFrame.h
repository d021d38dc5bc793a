// A frame of a `.x` scene tree: a transform relative to the parent and child frames and meshes.
#pragma once

#include "framework/CD3DFileBaseObject.h"

class CD3DFileFrame : public CD3DFileBaseObject {
public:
    explicit CD3DFileFrame(const char* name);

    HRESULT Render(IDirect3DDevice3* device, IDirect3DMaterial3* material) override;
    HRESULT RenderClipped(IDirect3DDevice3* device, IDirect3DMaterial3* material) override;
    // The children get the plane re-expressed in this frame's coordinates.
    void ClipByPlane(const float plane[4]) override;
    void FindFrameMatrix(const char* name, D3DMATRIX** matrix) override;

    // Identity until the file gives one; row vectors, this frame relative to its parent.
    D3DMATRIX m_mat;

private:
    HRESULT RenderWithTransform(IDirect3DDevice3* device, IDirect3DMaterial3* material, bool clipped);
};
