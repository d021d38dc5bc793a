// One camera-facing square of smoke: it ages, fades, grows, drifts and turns about the view axis
// as its kind says, and draws itself with its kind's texture.
#pragma once

#include "game/ColouredVertex.h"

class Camera;
struct RenderContext;

class CSmokeParticle {
public:
    CSmokeParticle(D3DVECTOR position, float size);
    virtual ~CSmokeParticle() {}

    virtual void Update(float dt) = 0;
    // The kinds bind their texture around the shared draw.
    virtual void Render(RenderContext* context, Camera* camera);
    virtual float Lifetime() = 0;
    virtual float FadeIn() = 0;

    ColouredVertex quad[4];
    float age;
    D3DVECTOR position;
    DWORD colour;
    float size;
    float depth;
    float rotation;

protected:
    // Age by dt, fade out over the whole lifetime (or in over FadeIn first when fadeIn is set),
    // then move, grow and turn by the rates per second.
    void Advance(float dt, bool fadeIn, const D3DVECTOR& drift, float growth, float turn);
    void RenderWith(RenderContext* context, Camera* camera, const char* texture);
};
