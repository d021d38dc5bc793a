/*
 * Owns a list of heap-allocated particles: Update ages them, deletes the dead and adds new ones
 * for the time passed, and Render draws them under one shared texture.
 */
#include "game/GlitterEmitter.h"

#include "framework/CMatrix4.h"
#include "game/GlitterParticle.h"
#include "game/RenderContext.h"
#include "game/SceneTexture.h"
#include "game/TranslucentDrawState.h"

GlitterEmitter::~GlitterEmitter() {
    for (GlitterParticle* p : particles) delete p;
}

void GlitterEmitter::Update(Camera* camera, float dt) {
    if (dt > 0.5f) dt = 0.1f;
    for (auto it = particles.begin(); it != particles.end();) {
        (*it)->Update(camera, dt);
        if ((*it)->life <= 0.0f) {
            delete *it;
            it = particles.erase(it);
        } else {
            ++it;
        }
    }
    // A fraction still yields a whole particle: 0.001 s at 2500 a second is 2.5, so three are
    // added. They first age in the next Update.
    const float wanted = dt * rate;
    for (float n = 0.0f; n < wanted; n += 1.0f) particles.push_back(new GlitterParticle());
}

void GlitterEmitter::Render(RenderContext* context, Camera* camera) {
    IDirect3DDevice3* device = context->pDevice;
    TranslucentDrawState state(device);
    D3DMATRIX identity = CMatrix4().ToD3D();
    // The particles build their corners in world coordinates.
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    device->SetTexture(0, SceneTexture(context, "glitter"));
    for (GlitterParticle* p : particles) p->Render(context, camera);
    device->SetTexture(0, nullptr);
}
