// The sun glitter on the sea: a steady stream of 2500 short-lived streaks a second.
#pragma once

#include <list>

class Camera;
struct GlitterParticle;
struct RenderContext;

class GlitterEmitter {
public:
    GlitterEmitter() : rate(2500.0f) {}
    ~GlitterEmitter();
    GlitterEmitter(const GlitterEmitter&) = delete;
    GlitterEmitter& operator=(const GlitterEmitter&) = delete;

    // A stall longer than half a second counts as 0.1 s, so the water does not flood with glitter.
    void Update(Camera* camera, float dt);
    void Render(RenderContext* context, Camera* camera);

    float rate;
    std::list<GlitterParticle*> particles;
};
