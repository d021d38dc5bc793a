// The unlit, coloured, textured vertex of the scene's sky and camera-facing particles
// (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1), and the quad that faces the camera.
#pragma once

#include "framework/CVector3.h"
#include "platform/d3d.h"

struct ColouredVertex {
    float x, y, z;
    DWORD diffuse;
    float tu, tv;
};

const DWORD kColouredVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Texture coordinates of a strip quad in vertex order: (0, 1), (1, 1), (0, 0), (1, 0).
void SetQuadTexCoords(ColouredVertex quad[4]);

// Corners centre -/+ right -/+ up as a strip (bottom left, bottom right, top left, top right),
// right and up being the half extents; every corner gets the colour.
void SetQuadCorners(ColouredVertex quad[4], const CVector3& centre, const CVector3& right, const CVector3& up,
                    DWORD colour);

// White with the opacity (0-255, truncated toward zero) in the top byte.
DWORD WhiteWithAlpha(float alpha);
