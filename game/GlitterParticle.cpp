/*
 * Update turns the remaining life and the camera distance into an alpha, then drifts and ages the
 * particle; Render spans a camera-facing quad with that colour.
 */
#include "game/GlitterParticle.h"

#include <cmath>

#include "game/Camera.h"
#include "game/RenderContext.h"
#include "game/SceneTexture.h"

GlitterParticle::GlitterParticle() : life(0.5f), halfLife(0.25f), width(1.0f), height(0.25f), colour(0) {
    const float z = RandomUnit() * 200.0f;
    const float x = RandomUnit() * 200.0f;
    position = D3DVECTOR{x, height / 2.0f, z};
    SetQuadTexCoords(quad);
}

void GlitterParticle::Update(Camera* camera, float dt) {
    // Rises and falls linearly: life 0.5 gives 0, 0.25 gives 1, 0.125 gives 0.5.
    const float f = 1.0f - std::fabs(life - halfLife) / halfLife;
    const float d = (CVector3(position) - camera->m_Position).Length();
    // At 50 units the alpha is half of what it is from 100 on.
    const float alpha = d >= 100.0f ? f * 255.0f : f * d * 0.01f * 255.0f;
    colour = WhiteWithAlpha(alpha);
    position = CVector3(position) + CVector3(-0.5f, 0.0f, 0.5f) * dt;
    life -= dt;
}

void GlitterParticle::Render(RenderContext* context, Camera* camera) {
    // m_Forward points against the view, so it is negated to get the depth.
    if ((CVector3(position) - camera->m_Position).Dot(camera->m_Forward * -1.0f) <= 0.8f) return;
    SetQuadCorners(quad, position, camera->m_Right * (width / 2.0f), camera->m_Up * (height / 2.0f), colour);
    context->pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kColouredVertexFormat, quad, 4, 0);
}
