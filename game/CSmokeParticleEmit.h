// Smoke rising from a burning cell: fades in over 8 s, out over the last 2 s, carried by the smoke wind.
#pragma once

#include "game/CSmokeParticle.h"

class CSmokeParticleEmit : public CSmokeParticle {
public:
    CSmokeParticleEmit(D3DVECTOR position, float size) : CSmokeParticle(position, size) {}

    void Update(float dt) override;
    void Render(RenderContext* context, Camera* camera) override;
    float Lifetime() override { return 10.0f; }
    float FadeIn() override { return 8.0f; }
};
