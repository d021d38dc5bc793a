// One drop of a splash: a small translucent square facing the camera, flying under gravity until
// the system lays it on the water.
#pragma once

#include "game/ColouredVertex.h"

class Camera;
struct RenderContext;

struct Drop {
    Drop(D3DVECTOR position, D3DVECTOR velocity, float size);

    // Moves; while flying also falls. Ages always.
    void Update(float dt);
    void Render(RenderContext* context, Camera* camera);

    D3DVECTOR position;
    D3DVECTOR velocity;
    float age;
    float size;
    unsigned char settled;
    ColouredVertex quad[4];
};
