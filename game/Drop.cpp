/*
 * Moves one drop and draws it as a quad rebuilt in world space from the camera's axes at each
 * draw. The drop never settles itself: its owner sets the flag, after which Update stops applying
 * gravity. Texture and blending are left to the caller.
 */
#include "game/Drop.h"

#include "framework/CMatrix4.h"
#include "game/Camera.h"
#include "game/RenderContext.h"
#include "game/SceneVectors.h"

namespace {
const DWORD kDropColour = 0x4FFFFFFFu;
}

Drop::Drop(D3DVECTOR where, D3DVECTOR speed, float side)
    : position(where), velocity(speed), age(0.0f), size(side), settled(0) {
    SetQuadTexCoords(quad);
    // Zero extents collapse the quad to a point until the first Render.
    SetQuadCorners(quad, position, CVector3(), CVector3(), kDropColour);
}

void Drop::Update(float dt) {
    position = CVector3(position) + CVector3(velocity) * dt;
    if (!settled) {
        velocity = CVector3(velocity) + CVector3(Gravity) * dt;
        position = CVector3(position) + CVector3(Gravity) * (0.5f * dt * dt);
    }
    age += dt;
}

void Drop::Render(RenderContext* context, Camera* camera) {
    const float h = size / 2.0f;
    SetQuadCorners(quad, position, camera->m_Right * h, camera->m_Up * h, kDropColour);
    // The corners are already world positions, so the world transform must be identity.
    D3DMATRIX identity = CMatrix4().ToD3D();
    context->pDevice->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    context->pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, kColouredVertexFormat, quad, 4, 0);
}
