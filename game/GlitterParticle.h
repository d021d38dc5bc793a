// One streak of sun glitter on the water: it flares up and dies within half a second while it
// drifts with the wind, fainter within 100 units of the camera.
#pragma once

#include "game/ColouredVertex.h"

class Camera;
struct RenderContext;

struct GlitterParticle {
    // Somewhere on the 400 x 400 square of sea around the battle.
    GlitterParticle();

    void Update(Camera* camera, float dt);
    // Only when more than 0.8 units in front of the camera.
    void Render(RenderContext* context, Camera* camera);

    D3DVECTOR position;
    float life;
    float halfLife;
    float width;
    float height;
    ColouredVertex quad[4];
    DWORD colour;
};
