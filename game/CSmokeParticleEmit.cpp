/*
 * Fades in and then out on the smoke wind, turning at a rate drawn anew on every update.
 */
#include "game/CSmokeParticleEmit.h"

#include "game/CSmokeMan.h"
#include "game/SceneTexture.h"

void CSmokeParticleEmit::Update(float dt) {
    Advance(dt, true, SmokeWind, 0.8f, (RandomUnit() + 2.0f) * 0.1f);
}

void CSmokeParticleEmit::Render(RenderContext* context, Camera* camera) { RenderWith(context, camera, "smokeemit"); }
