/*
 * Fades over its lifetime without drift or turn, growing by 2 units a second.
 */
#include "game/CSmokeParticleBlast.h"

void CSmokeParticleBlast::Update(float dt) {
    Advance(dt, false, D3DVECTOR{0.0f, 0.0f, 0.0f}, 2.0f, 0.0f);
}

void CSmokeParticleBlast::Render(RenderContext* context, Camera* camera) { RenderWith(context, camera, "smokeblast"); }
