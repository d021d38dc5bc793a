/*
 * Keeps the flames and their sources, and steers the wind that all flames share. Update ages the
 * flames, drops the burnt-out ones, lets the sources add new ones and only then sets the wind, so
 * a new wind is first felt in the next update. Flames keep no link to their source, so either can
 * go without the other. Render sets the common state once and lets each flame draw itself.
 */
#include "game/FireManager.h"

#include <cmath>

#include "framework/CMatrix4.h"
#include "framework/CRenderStateGuard.h"
#include "framework/CTextureStageStateGuard.h"
#include "game/FireEmitter.h"
#include "game/FireParticle.h"
#include "game/RenderContext.h"
#include "game/SceneTexture.h"

FireManager::~FireManager() {
    for (FireParticle* p : particles) delete p;
    for (FireEmitter* e : emitters) delete e;
}

FireEmitter* FireManager::AddEmitter(D3DVECTOR position) {
    emitters.push_back(new FireEmitter(position));
    // The manager keeps ownership; the pointer serves to hand the source back to RemoveEmitter,
    // after which it must not be used.
    return emitters.back();
}

void FireManager::RemoveEmitter(FireEmitter* emitter) {
    if (!emitter) return;
    emitters.remove(emitter);
    delete emitter;
}

void FireManager::Update(float dt) {
    for (FireParticle* p : particles) p->Update(dt);
    for (auto it = particles.begin(); it != particles.end();) {
        if ((*it)->age >= 0.5f) {
            delete *it;
            it = particles.erase(it);
        } else {
            ++it;
        }
    }
    // Emitting comes after the ageing loop because Emit already advances each new flame by its own
    // share; the other order would add the whole dt on top.
    for (FireEmitter* e : emitters) e->Emit(particles, dt);
    // The weights add up to 1, so the sway stays between -1 and 1; the two periods differ, so it
    // does not swing evenly. At clock 0 it is 0.
    const float sway = 0.4f * std::sin(clock) + 0.6f * std::sin(clock / 2.0f);
    FireWind = D3DVECTOR{sway, 0.5f, sway};
    clock += dt;
}

void FireManager::Render(RenderContext* context, Camera* camera) {
    IDirect3DDevice3* device = context->pDevice;
    CRenderStateGuard alphaBlend(device, D3DRENDERSTATE_ALPHABLENDENABLE);
    CRenderStateGuard srcBlend(device, D3DRENDERSTATE_SRCBLEND);
    CRenderStateGuard destBlend(device, D3DRENDERSTATE_DESTBLEND);
    CRenderStateGuard zWrite(device, D3DRENDERSTATE_ZWRITEENABLE);
    CTextureStageStateGuard colorOp(device, 0, D3DTSS_COLOROP);
    CTextureStageStateGuard colorArg1(device, 0, D3DTSS_COLORARG1);
    CTextureStageStateGuard colorArg2(device, 0, D3DTSS_COLORARG2);
    CTextureStageStateGuard alphaOp(device, 0, D3DTSS_ALPHAOP);
    CTextureStageStateGuard alphaArg1(device, 0, D3DTSS_ALPHAARG1);
    CTextureStageStateGuard alphaArg2(device, 0, D3DTSS_ALPHAARG2);
    alphaBlend.Set(TRUE);
    srcBlend.Set(D3DBLEND_ONE);
    destBlend.Set(D3DBLEND_ONE);
    // Flames still test against the depth buffer as it is set, but leave no depth behind that
    // would cut off flames drawn later.
    zWrite.Set(FALSE);
    colorOp.Set(D3DTOP_MODULATE);
    colorArg1.Set(D3DTA_TEXTURE);
    colorArg2.Set(D3DTA_DIFFUSE);
    alphaOp.Set(D3DTOP_MODULATE);
    alphaArg1.Set(D3DTA_DIFFUSE);
    alphaArg2.Set(D3DTA_TEXTURE);
    // Flames compute their corners in world space, so one identity transform serves them all.
    D3DMATRIX identity = CMatrix4().ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    device->SetTexture(0, SceneTexture(context, "fire"));
    for (FireParticle* p : particles) p->Render(context, camera);
    device->SetTexture(0, nullptr);
}
