/*
 * Lays a grid over the visible water for each frame and draws it three times with the reflection
 * bound to stage 0. Update only moves the two wave offsets and the glitter; Render calls
 * BuildGrid, draws the unshifted reflection, then draws it twice more, nudged sideways and masked
 * by a wave texture. All three draws share one vertex array, which is edited in place between
 * them, so their order matters.
 */
#include "game/SeaSurface.h"

#include "framework/CMatrix4.h"
#include "framework/CRenderStateGuard.h"
#include "framework/CTextureStageStateGuard.h"
#include "game/Camera.h"
#include "game/GlitterEmitter.h"
#include "game/RenderContext.h"
#include "game/SceneTexture.h"

namespace {
// Must match SeaVertex field for field: position, diffuse colour, then two pairs of texture
// coordinates.
const DWORD kSeaVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;
const float kReach = 450.0f;          // how far out the grid runs along the view's edges
const float kWaveRepeat = 0.06666667f;  // the wave masks repeat every 15 units
const float kRippleShift = 0.006f;
}  // namespace

// With 20 by 40 points there are 800 vertices, 741 cells, 1482 triangles and 4446 indices, so each
// vertex number fits a WORD.
SeaSurface::SeaSurface()
    : vertices(new SeaVertex[kAcross * kDeep]()),
      vertexCount(kAcross * kDeep),
      indices(new WORD[(kAcross - 1) * (kDeep - 1) * 6]),
      triangleCount((kAcross - 1) * (kDeep - 1) * 2),
      projected(new SeaTexCoord[kAcross * kDeep]()),
      layer1Offset{0.0f, 0.0f},
      layer2Offset{0.0f, 0.0f},
      layer1SpeedU(0.32f),
      layer2SpeedU(0.4f),
      layer1SpeedV(0.24f),
      layer2SpeedV(0.12f),
      glitter(new GlitterEmitter()) {
    for (int j = 0; j < kDeep - 1; ++j)
        for (int i = 0; i < kAcross - 1; ++i) {
            const WORD b = WORD(i + kAcross * j);
            WORD* cell = indices + 6 * ((kAcross - 1) * j + i);
            // Two triangles share the diagonal from b + 1 to b + kAcross. For i = 0, j = 1, b is
            // 20 and the cell holds 20, 40, 21 and 41, 21, 40.
            const WORD entries[6] = {b, WORD(b + kAcross), WORD(b + 1), WORD(b + kAcross + 1), WORD(b + 1), WORD(b + kAcross)};
            for (int k = 0; k < 6; ++k) cell[k] = entries[k];
        }
}

SeaSurface::~SeaSurface() {
    delete glitter;
    delete[] vertices;
    delete[] indices;
    delete[] projected;
}

void SeaSurface::Update(Camera* camera, float dt) {
    // The layers scroll in opposite directions on both axes: after one second from zero they stand
    // at (0.32, -0.24) and (-0.4, 0.12).
    layer1Offset.u += layer1SpeedU * dt;
    layer2Offset.u -= layer2SpeedU * dt;
    layer1Offset.v -= layer1SpeedV * dt;
    layer2Offset.v += layer2SpeedV * dt;
    glitter->Update(camera, dt);
}

void SeaSurface::BuildGrid(Camera* camera) {
    D3DVECTOR a, b, c, d;
    camera->SeaCornerA(&a);
    camera->SeaCornerB(&b);
    camera->SeaCornerC(&c);
    camera->SeaCornerD(&d);
    // The camera's edge directions are horizontal but of either sign (the right edge's comes out
    // pointing back at the eye); the grid must run away from the eye along both edges.
    const CVector3 ahead = camera->m_Forward * -1.0f;
    if (CVector3(c).Dot(ahead) < 0.0f) c = CVector3(c) * -1.0f;
    if (CVector3(d).Dot(ahead) < 0.0f) d = CVector3(d) * -1.0f;
    const float aspect = camera->m_fViewportHeight / camera->m_fViewportWidth;
    for (int j = 0; j < kDeep; ++j) {
        // Row 0 lies on the near corners a and b; row 39 lies 450 times the edge directions
        // further out.
        const float out = float(j) / float(kDeep - 1) * kReach;
        const CVector3 left = CVector3(a) + CVector3(c) * out;
        const CVector3 right = CVector3(b) + CVector3(d) * out;
        for (int i = 0; i < kAcross; ++i) {
            const int k = i + kAcross * j;
            const CVector3 p = left + (right - left) * (float(i) / float(kAcross - 1));
            D3DVECTOR screen;
            camera->ProjectToScreen(&screen, p);
            // Maps x from -1..1 to u 0..1 and flips y, since v grows downwards. The aspect factor
            // narrows v: in a 640 by 480 viewport y = 1 gives v = 0.125 and y = -1 gives 0.875.
            projected[k] = SeaTexCoord{(screen.x + 1.0f) / 2.0f, (1.0f - screen.y * aspect) / 2.0f};
            CVector3 n = camera->m_Position - p;
            n = n / n.Length();
            // n.y is 1 when the eye is straight above the point and near 0 towards the horizon,
            // giving greys from 31 up to 254. The result fits its byte as long as n.y stays within
            // 0 to 1.
            const int grey = int((1.0f - n.y) * 223.0f + 31.0f);
            SeaVertex& v = vertices[k];
            v.x = p.x;
            v.y = 0.0f;
            v.z = p.z;
            v.ru = projected[k].u;
            v.rv = projected[k].v;
            v.wu = p.x * kWaveRepeat;
            v.wv = p.z * kWaveRepeat;
            v.diffuse = 0xFF000000u | (DWORD(grey) << 16) | (DWORD(grey) << 8) | DWORD(grey);
        }
    }
}

void SeaSurface::Draw(IDirect3DDevice3* device) {
    D3DMATRIX identity = CMatrix4().ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    // This call takes the number of indices, not of triangles, hence the factor 3.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kSeaVertexFormat, vertices, vertexCount, indices, triangleCount * 3, 0);
}

void SeaSurface::Render(RenderContext* context, Camera* camera) {
    IDirect3DDevice3* device = context->pDevice;
    {
        CRenderStateGuard alphaBlend(device, D3DRENDERSTATE_ALPHABLENDENABLE);
        CRenderStateGuard srcBlend(device, D3DRENDERSTATE_SRCBLEND);
        CRenderStateGuard destBlend(device, D3DRENDERSTATE_DESTBLEND);
        CTextureStageStateGuard colorOp0(device, 0, D3DTSS_COLOROP);
        CTextureStageStateGuard address0(device, 0, D3DTSS_ADDRESS);
        CTextureStageStateGuard colorArg10(device, 0, D3DTSS_COLORARG1);
        CTextureStageStateGuard colorArg20(device, 0, D3DTSS_COLORARG2);
        CTextureStageStateGuard alphaOp0(device, 0, D3DTSS_ALPHAOP);
        CTextureStageStateGuard alphaArg10(device, 0, D3DTSS_ALPHAARG1);
        CTextureStageStateGuard texCoord0(device, 0, D3DTSS_TEXCOORDINDEX);
        CTextureStageStateGuard colorOp1(device, 1, D3DTSS_COLOROP);
        CTextureStageStateGuard colorArg11(device, 1, D3DTSS_COLORARG1);
        CTextureStageStateGuard alphaOp1(device, 1, D3DTSS_ALPHAOP);
        CTextureStageStateGuard alphaArg11(device, 1, D3DTSS_ALPHAARG1);
        CTextureStageStateGuard texCoord1(device, 1, D3DTSS_TEXCOORDINDEX);
        alphaBlend.Set(TRUE);
        srcBlend.Set(D3DBLEND_SRCALPHA);
        destBlend.Set(D3DBLEND_INVSRCALPHA);
        colorOp0.Set(D3DTOP_MODULATE);
        colorArg10.Set(D3DTA_TEXTURE);
        colorArg20.Set(D3DTA_DIFFUSE);
        alphaOp0.Set(D3DTOP_SELECTARG1);
        alphaArg10.Set(D3DTA_DIFFUSE);
        texCoord0.Set(0);
        // The sideways shift pushes u past 0 or 1 at the borders; clamping repeats the edge texel
        // there instead of fetching the opposite side of the reflection.
        address0.Set(D3DTADDRESS_CLAMP);
        // Stage 1 passes stage 0's colour through and supplies only the alpha, so a wave mask
        // decides where its layer covers the water but never tints it.
        colorOp1.Set(D3DTOP_SELECTARG1);
        colorArg11.Set(D3DTA_CURRENT);
        alphaOp1.Set(D3DTOP_SELECTARG1);
        alphaArg11.Set(D3DTA_TEXTURE);
        texCoord1.Set(1);

        // Rewrites each coordinate from the camera, so the shifts added below do not build up from
        // frame to frame.
        BuildGrid(camera);
        Draw(device);

        for (DWORD k = 0; k < vertexCount; ++k) {
            vertices[k].ru += kRippleShift;
            vertices[k].wu += layer1Offset.u;
            vertices[k].wv += layer1Offset.v;
        }
        device->SetTexture(1, SceneTexture(context, "alpha01"));
        Draw(device);
        device->SetTexture(1, nullptr);

        for (DWORD k = 0; k < vertexCount; ++k) {
            // ru still carries the first layer's +0.006; taking off 0.012 leaves -0.006, the same
            // distance to the other side.
            vertices[k].ru -= 2.0f * kRippleShift;
            // Computed from the position again because wu and wv still contain the first layer's
            // offset.
            vertices[k].wu = vertices[k].x * kWaveRepeat + layer2Offset.u;
            vertices[k].wv = vertices[k].z * kWaveRepeat + layer2Offset.v;
        }
        device->SetTexture(1, SceneTexture(context, "alpha02"));
        Draw(device);
        device->SetTexture(1, nullptr);
    }
    // Drawn outside the block, after the state guards above have been destroyed.
    glitter->Render(context, camera);
}
