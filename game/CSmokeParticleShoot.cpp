/*
 * Drifts with the scene wind plus a constant rise of 1 unit a second, turning at a rate drawn anew
 * on every update.
 */
#include "game/CSmokeParticleShoot.h"

#include "game/SceneTexture.h"
#include "game/SceneVectors.h"

void CSmokeParticleShoot::Update(float dt) {
    const D3DVECTOR drift = {WindDirection.x, WindDirection.y + 1.0f, WindDirection.z};
    Advance(dt, false, drift, 2.0f, (RandomUnit() + 1.0f) * 0.25f);
}

void CSmokeParticleShoot::Render(RenderContext* context, Camera* camera) { RenderWith(context, camera, "smokeshoot"); }
