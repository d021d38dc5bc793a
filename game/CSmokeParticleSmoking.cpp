/*
 * Fades from the start on the smoke wind, growing by 2 units a second and turning at a randomly
 * drawn rate.
 */
#include "game/CSmokeParticleSmoking.h"

#include "game/CSmokeMan.h"
#include "game/SceneTexture.h"

void CSmokeParticleSmoking::Update(float dt) {
    Advance(dt, false, SmokeWind, 2.0f, (RandomUnit() + 1.0f) * 0.25f);
}

void CSmokeParticleSmoking::Render(RenderContext* context, Camera* camera) { RenderWith(context, camera, "smokesmoking"); }
