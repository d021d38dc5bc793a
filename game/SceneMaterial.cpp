/*
 * Creates, fills and releases grey materials; the caller owns the one returned and gives it back
 * through ReleaseSceneMaterial.
 */
#include "game/SceneMaterial.h"

#include <cstring>

#include "game/RenderContext.h"

IDirect3DMaterial3* CreateSceneMaterial(RenderContext* context, float diffuse, float ambient) {
    if (!context || !context->pDirect3D) return nullptr;
    IDirect3DMaterial3* material = nullptr;
    if (FAILED(context->pDirect3D->CreateMaterial(&material, nullptr))) return nullptr;
    SetSceneMaterial(material, diffuse, ambient);
    return material;
}

void SetSceneMaterial(IDirect3DMaterial3* material, float diffuse, float ambient) {
    if (!material) return;
    D3DMATERIAL m;
    // Specular, emissive and power stay zero, so only diffuse and ambient light show.
    std::memset(&m, 0, sizeof(m));
    m.dwSize = sizeof(m);
    m.diffuse = D3DCOLORVALUE{diffuse, diffuse, diffuse, 1.0f};
    m.ambient = D3DCOLORVALUE{ambient, ambient, ambient, 0.0f};
    material->SetMaterial(&m);
}

// Takes the pointer by reference and nulls it, so a second release does nothing.
void ReleaseSceneMaterial(IDirect3DMaterial3*& material) {
    if (material) material->Release();
    material = nullptr;
}
