/*
 * Ages, fades, moves and draws the camera-facing square shared by the smoke kinds, which supply
 * the rates, the lifetimes and the texture name.
 */
#include "game/CSmokeParticle.h"

#include "game/Camera.h"
#include "game/RenderContext.h"
#include "game/SceneTexture.h"

namespace {
const float kPi = 3.1415927f;
}

CSmokeParticle::CSmokeParticle(D3DVECTOR where, float side)
    : age(0.0f), position(where), colour(0), size(side), depth(0.0f), rotation(RandomUnit() * kPi) {
    SetQuadTexCoords(quad);
}

void CSmokeParticle::Advance(float dt, bool fadeIn, const D3DVECTOR& drift, float growth, float turn) {
    age += dt;
    const float life = Lifetime();
    float alpha = 0.0f;
    // With a lifetime of 10 and a fade-in of 8, alpha is 127.5 at age 4 and again at age 9; past
    // the lifetime it stays 0.
    if (fadeIn) {
        const float in = FadeIn();
        if (age < in)
            alpha = age / in * 255.0f;
        else if (age < life)
            alpha = (life - age) / (life - in) * 255.0f;
    } else if (age < life) {
        alpha = (life - age) / life * 255.0f;
    }
    colour = WhiteWithAlpha(alpha);
    position = CVector3(position) + CVector3(drift) * dt;
    size += growth * dt;
    rotation += turn * dt;
}

void CSmokeParticle::Render(RenderContext* context, Camera* camera) {
    // Both axes turn by the same angle about the view axis, so the quad stays square and faces the
    // camera.
    const CVector3 right = camera->m_Right.RotateAround(camera->m_Forward, rotation);
    const CVector3 up = camera->m_Up.RotateAround(camera->m_Forward, rotation);
    const float h = size / 2.0f;
    SetQuadCorners(quad, position, right * h, up * h, colour);
    context->pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kColouredVertexFormat, quad, 4, 0);
}

void CSmokeParticle::RenderWith(RenderContext* context, Camera* camera, const char* texture) {
    context->pDevice->SetTexture(0, SceneTexture(context, texture));
    // The qualified call skips virtual dispatch; a plain Render would reach the kind's override,
    // which calls this method again.
    CSmokeParticle::Render(context, camera);
    context->pDevice->SetTexture(0, nullptr);
}
