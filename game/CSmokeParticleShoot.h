// The muzzle smoke of a shot: rises and follows the wind, fading out over 2 s.
#pragma once

#include "game/CSmokeParticle.h"

class CSmokeParticleShoot : public CSmokeParticle {
public:
    CSmokeParticleShoot(D3DVECTOR position, float size) : CSmokeParticle(position, size) {}

    void Update(float dt) override;
    void Render(RenderContext* context, Camera* camera) override;
    float Lifetime() override { return 2.0f; }
    float FadeIn() override { return 0.0f; }
};
