// The smoke over a sunk ship: carried by the smoke wind, fading out over 4 s.
#pragma once

#include "game/CSmokeParticle.h"

class CSmokeParticleSmoking : public CSmokeParticle {
public:
    CSmokeParticleSmoking(D3DVECTOR position, float size) : CSmokeParticle(position, size) {}

    void Update(float dt) override;
    void Render(RenderContext* context, Camera* camera) override;
    float Lifetime() override { return 4.0f; }
    float FadeIn() override { return 2.0f; }
};
