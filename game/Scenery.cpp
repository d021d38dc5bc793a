/*
 * Creates one grey material each for the land and the castle, loads their meshes and draws both
 * with an identity world matrix. Render switches stage 0 between the two draws, so the order of
 * its calls decides which mesh is lit in which way.
 */
#include "game/Scenery.h"

#include <cstring>

#include "framework/CMatrix4.h"
#include "framework/CTextureStageStateGuard.h"
#include "game/RenderContext.h"
#include "game/SceneTexture.h"

namespace {
IDirect3DMaterial3* CreateMaterial(RenderContext* context, float diffuse, float ambient) {
    IDirect3DMaterial3* material = nullptr;
    // Null here means there is no device object or creation failed; the destructor tests for it
    // before releasing.
    if (!context || !context->pDirect3D || FAILED(context->pDirect3D->CreateMaterial(&material, nullptr)))
        return nullptr;
    D3DMATERIAL m;
    std::memset(&m, 0, sizeof(m));
    m.dwSize = sizeof(m);
    m.diffuse = D3DCOLORVALUE{diffuse, diffuse, diffuse, 0.0f};
    m.ambient = D3DCOLORVALUE{ambient, ambient, ambient, 0.0f};
    material->SetMaterial(&m);
    return material;
}
}  // namespace

Scenery::Scenery(RenderContext* context)
    : landMaterial(CreateMaterial(context, 1.0f, 127.0f / 255.0f)),
      castleMaterial(CreateMaterial(context, 8.0f / 255.0f, 8.0f / 255.0f)) {
    land.Load("land.x");
    castle.Load("castle.x");
}

Scenery::~Scenery() {
    if (landMaterial) landMaterial->Release();
    if (castleMaterial) castleMaterial->Release();
    castle.Destroy();
    land.Destroy();
}

void Scenery::Render(RenderContext* context) {
    IDirect3DDevice3* device = context->pDevice;
    D3DMATRIX identity = CMatrix4().ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    CTextureStageStateGuard colorOp(device, 0, D3DTSS_COLOROP);
    CTextureStageStateGuard colorArg1(device, 0, D3DTSS_COLORARG1);
    CTextureStageStateGuard colorArg2(device, 0, D3DTSS_COLORARG2);
    colorArg1.Set(D3DTA_TEXTURE);
    colorArg2.Set(D3DTA_DIFFUSE);
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    device->SetTexture(0, SceneTexture(context, "land"));
    // MODULATE multiplies the land's texture by its lit colour, so shadowed ground darkens.
    colorOp.Set(D3DTOP_MODULATE);
    land.Render(device, landMaterial);
    // ADD puts the lit colour on top of the texture instead. The castle's material is only 8/255,
    // about 0.03, so the light adds next to nothing.
    colorOp.Set(D3DTOP_ADD);
    device->SetTexture(0, SceneTexture(context, "castle"));
    castle.Render(device, castleMaterial);
    device->SetTexture(0, nullptr);
}
