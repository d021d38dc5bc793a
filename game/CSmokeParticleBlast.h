// The puff of a hit: stays in place and grows while it fades out over 3 s.
#pragma once

#include "game/CSmokeParticle.h"

class CSmokeParticleBlast : public CSmokeParticle {
public:
    CSmokeParticleBlast(D3DVECTOR position, float size) : CSmokeParticle(position, size) {}

    void Update(float dt) override;
    void Render(RenderContext* context, Camera* camera) override;
    float Lifetime() override { return 3.0f; }
    float FadeIn() override { return 0.0f; }
};
