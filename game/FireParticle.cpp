/*
 * Animates one flame and draws it as a triangle turned about the camera's forward axis. Update
 * derives size and colour from the age alone, while position, velocity and rotation build up from
 * step to step with random changes and the shared wind. Render only reads that state, so a flame
 * needs an Update before it shows.
 */
#include "game/FireParticle.h"

#include <cmath>

#include "game/Camera.h"
#include "game/Random.h"
#include "game/RenderContext.h"
#include "game/SceneTexture.h"

D3DVECTOR FireWind = {0.0f, 0.0f, 0.0f};

FireParticle::FireParticle(D3DVECTOR where)
    : position(where), velocity{0.0f, 5.0f, 0.0f}, rotation(RandomUnit() * 3.1415927f), colour(0), size(0.0f), age(0.0f) {
    const float uv[3][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        triangle[i].tu = uv[i][0];
        triangle[i].tv = uv[i][1];
    }
}

void FireParticle::Update(float dt) {
    age += dt;
    const float left = 0.5f - age;
    float alpha = 0.0f;
    size = 0.0f;
    if (left > 0.0f) {
        // At age 0.25 the size is about 0.333 and the alpha 127; from age 0.5 on both are 0.
        size = 0.5f - age * 0.6666667f;
        alpha = left * 510.0f;
    }
    colour = ((DWORD(int(alpha)) & 0xFFu) << 24) | 0xFF7F00u;
    position = CVector3(position) + CVector3(velocity) * dt + CVector3(FireWind) * dt;
    // Each update changes the sideways speed by up to 10 times dt either way, so the flame
    // wanders.
    velocity.z += float(Random::Next() % 1001 - 500) * dt * 0.02f;
    velocity.x += float(Random::Next() % 1001 - 500) * dt * 0.02f;
    rotation += (RandomUnit() + 1.0f) * dt * 0.25f;
}

void FireParticle::Render(RenderContext* context, Camera* camera) {
    const CVector3 r = camera->m_Right.RotateAround(camera->m_Forward, rotation);
    const CVector3 u = camera->m_Up.RotateAround(camera->m_Forward, rotation);
    // 30 degrees: the lower corners lie at (-0.866, -0.5) and (0.866, -0.5) and the top at (0, 1),
    // an equilateral triangle with size as the distance from centre to corner.
    const float angle = 0.5235988f;
    const float c = std::cos(angle), h = std::sin(angle);
    const CVector3 p(position);
    const CVector3 corners[3] = {p + (r * -c - u * h) * size, p + (r * c - u * h) * size, p + u * size};
    for (int i = 0; i < 3; ++i) {
        triangle[i].x = corners[i].x;
        triangle[i].y = corners[i].y;
        triangle[i].z = corners[i].z;
        triangle[i].diffuse = colour;
    }
    context->pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kColouredVertexFormat, triangle, 3, 0);
}
