/*
 * Owns the flying and floating planks from throw to removal. Spawn adds them to the list with
 * random speeds and spins, Update moves them, settles those that fell below the water and deletes
 * the old ones, and Render draws each with its own world transform. All planks share one material,
 * which stays null when it cannot be made.
 */
#include "game/DebrisManager.h"

#include <cstring>

#include "framework/CMatrix4.h"
#include "game/DebrisPiece.h"
#include "game/Random.h"
#include "game/RenderContext.h"

DebrisManager::DebrisManager(RenderContext* context) : material(nullptr) {
    if (!context || !context->pDirect3D || FAILED(context->pDirect3D->CreateMaterial(&material, nullptr))) {
        material = nullptr;
        return;
    }
    D3DMATERIAL wood;
    std::memset(&wood, 0, sizeof(wood));
    wood.dwSize = sizeof(wood);
    wood.diffuse = D3DCOLORVALUE{0.75f, 0.5f, 0.0f, 0.0f};
    wood.ambient = D3DCOLORVALUE{0.5f, 0.25f, 0.0f, 0.0f};
    material->SetMaterial(&wood);
}

DebrisManager::~DebrisManager() {
    for (DebrisPiece* p : pieces) delete p;
    if (material) material->Release();
}

void DebrisManager::Spawn(D3DVECTOR position) {
    for (int i = 0; i < 25; ++i) {
        D3DVECTOR velocity, spin;
        // Sideways speeds run from -10 to 10 in steps of 0.2, the upward speed from 20 to 30, and
        // each spin component from -0.5 to 0.5.
        velocity.z = float(Random::Next() % 101 - 50) * 0.2f;
        velocity.y = float(Random::Next() % 101) * 0.1f + 20.0f;
        velocity.x = float(Random::Next() % 101 - 50) * 0.2f;
        spin.z = float(Random::Next() % 101 - 50) * 0.01f;
        spin.y = float(Random::Next() % 101 - 50) * 0.01f;
        spin.x = float(Random::Next() % 101 - 50) * 0.01f;
        pieces.push_back(new DebrisPiece(position, velocity, spin));
    }
}

void DebrisManager::Update(float dt) {
    for (DebrisPiece* p : pieces) p->Update(dt);
    for (auto it = pieces.begin(); it != pieces.end();) {
        DebrisPiece* p = *it;
        if (!p->settled && p->position.y < 0.0f) p->Settle();
        // Age counts from the throw, not from settling: a plank still in the air after 5 s stays
        // until it lands and then goes in the same pass.
        if (p->settled && p->age > 5.0f) {
            delete p;
            it = pieces.erase(it);
        } else {
            ++it;
        }
    }
}

void DebrisManager::Render(RenderContext* context) {
    IDirect3DDevice3* device = context->pDevice;
    D3DMATERIALHANDLE handle = 0;
    // Without a material the handle stays 0 and the planks are still drawn.
    if (material) material->GetHandle(device, &handle);
    for (DebrisPiece* p : pieces) {
        D3DMATRIX world = CMatrix4(p->orientation, p->position).ToD3D();
        device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
        device->SetLightState(D3DLIGHTSTATE_MATERIAL, handle);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_NORMAL, p->quad, 4, 0);
    }
    if (!pieces.empty()) device->SetLightState(D3DLIGHTSTATE_MATERIAL, 0);
}
