/*
 * Builds the cylinder wall once as a triangle strip and draws it with either of two textures. The
 * constructor fixes positions and texture coordinates; Render and RenderReflection each set up
 * stage 0 and hand over to Draw, which whitens the vertices, binds the texture and submits the
 * strip.
 */
#include "game/SkyCylinder.h"

#include <cmath>

#include "framework/CMatrix4.h"
#include "framework/CRenderStateGuard.h"
#include "framework/CTexManager6.h"
#include "framework/CTextureStageStateGuard.h"
#include "game/RenderContext.h"
#include "game/SceneTexture.h"

namespace {
const float kTwoPi = 6.2831855f;

// Where the texture's top row meets the upper rim, so that the picture keeps its proportions
// while it wraps once around. A picture that decoded to nothing has no proportions: it spans the
// whole height then.
float TopTexCoord(RenderContext* context, float radius, float height) {
    if (!context || !context->pTexManager) return 0.0f;
    const DWORD w = context->pTexManager->GetWidth("sky");
    const DWORD h = context->pTexManager->GetHeight("sky");
    if (h == 0) return 0.0f;
    // One turn of 2 pi times radius shows the picture's full width, so its full height covers that
    // length times h / w. With radius 100 and a 1024 by 256 picture that is about 157 units; a
    // wall 78.5 high shows the lower half and the top row gets 0.5.
    return 1.0f - height * float(w) / (kTwoPi * radius * float(h));
}
}  // namespace

SkyCylinder::SkyCylinder(RenderContext* context, int segments, float radius, float bottom, float top)
    : yBottom(bottom), yTop(top), vertices(nullptr), vertexCount(DWORD(2 * segments + 2)) {
    vertices = new ColouredVertex[vertexCount]();
    const float vTop = TopTexCoord(context, radius, yTop - yBottom);
    // Runs to segments inclusive: the last column repeats the first one's position but has u = 1,
    // so the picture closes without running backwards. Four segments need 10 vertices.
    for (int k = 0; k <= segments; ++k) {
        const float a = kTwoPi * float(k) / float(segments);
        const float x = radius * std::cos(a), z = radius * std::sin(a);
        const float u = float(k) / float(segments);
        // Bottom and top alternate, the order a triangle strip needs to form the wall.
        vertices[2 * k] = ColouredVertex{x, yBottom, z, 0, u, 1.0f};
        vertices[2 * k + 1] = ColouredVertex{x, yTop, z, 0, u, vTop};
    }
}

SkyCylinder::~SkyCylinder() { delete[] vertices; }

void SkyCylinder::Draw(RenderContext* context, const char* texture) {
    IDirect3DDevice3* device = context->pDevice;
    // The constructor leaves the colours at 0, which would turn the modulated reflection black;
    // white leaves the texture unchanged.
    for (DWORD k = 0; k < vertexCount; ++k) vertices[k].diffuse = 0xFFFFFFFFu;
    device->SetTexture(0, SceneTexture(context, texture));
    D3DMATRIX identity = CMatrix4().ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kColouredVertexFormat, vertices, vertexCount, 0);
    device->SetTexture(0, nullptr);
}

void SkyCylinder::Render(RenderContext* context) {
    IDirect3DDevice3* device = context->pDevice;
    CTextureStageStateGuard colorOp(device, 0, D3DTSS_COLOROP);
    CTextureStageStateGuard colorArg1(device, 0, D3DTSS_COLORARG1);
    CTextureStageStateGuard alphaOp(device, 0, D3DTSS_ALPHAOP);
    CTextureStageStateGuard alphaArg1(device, 0, D3DTSS_ALPHAARG1);
    // Only the texture counts here; vertex colour and lighting play no part.
    colorOp.Set(D3DTOP_SELECTARG1);
    colorArg1.Set(D3DTA_TEXTURE);
    alphaOp.Set(D3DTOP_SELECTARG1);
    alphaArg1.Set(D3DTA_TEXTURE);
    Draw(context, "sky");
}

void SkyCylinder::RenderReflection(RenderContext* context) {
    IDirect3DDevice3* device = context->pDevice;
    CRenderStateGuard alphaBlend(device, D3DRENDERSTATE_ALPHABLENDENABLE);
    CRenderStateGuard srcBlend(device, D3DRENDERSTATE_SRCBLEND);
    CRenderStateGuard destBlend(device, D3DRENDERSTATE_DESTBLEND);
    CTextureStageStateGuard colorOp(device, 0, D3DTSS_COLOROP);
    CTextureStageStateGuard colorArg1(device, 0, D3DTSS_COLORARG1);
    CTextureStageStateGuard colorArg2(device, 0, D3DTSS_COLORARG2);
    CTextureStageStateGuard alphaOp(device, 0, D3DTSS_ALPHAOP);
    CTextureStageStateGuard alphaArg1(device, 0, D3DTSS_ALPHAARG1);
    alphaBlend.Set(TRUE);
    // The texture's alpha weighs the sky against what is already drawn: 1 covers it, 0 leaves it.
    srcBlend.Set(D3DBLEND_SRCALPHA);
    destBlend.Set(D3DBLEND_INVSRCALPHA);
    colorOp.Set(D3DTOP_MODULATE);
    colorArg1.Set(D3DTA_TEXTURE);
    colorArg2.Set(D3DTA_DIFFUSE);
    alphaOp.Set(D3DTOP_SELECTARG1);
    alphaArg1.Set(D3DTA_TEXTURE);
    Draw(context, "sky_reflection");
}
