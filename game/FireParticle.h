// One flame of a burning cell: a small orange triangle facing the camera that rises, wanders
// sideways, turns and shrinks away within half a second.
#pragma once

#include "game/ColouredVertex.h"

class Camera;
struct RenderContext;

// The wind over the fire; written by every fire update, zero before the first, kept between battles.
extern D3DVECTOR FireWind;

struct FireParticle {
    explicit FireParticle(D3DVECTOR position);

    void Update(float dt);
    void Render(RenderContext* context, Camera* camera);

    ColouredVertex triangle[3];
    D3DVECTOR position;
    D3DVECTOR velocity;
    float rotation;
    DWORD colour;
    float size;
    float age;
};
