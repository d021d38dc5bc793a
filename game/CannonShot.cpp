/*
 * Flies a single ball from launch to landing. Launch overwrites the flight state, Update advances
 * it until the ball comes down through height 0, and GetWorld and Render turn it into a draw. The
 * active flag links them: while it is zero, Update and Render do nothing.
 */
#include "game/CannonShot.h"

#include "game/RenderContext.h"
#include "game/SceneMaterial.h"
#include "game/SceneVectors.h"

CannonShot::CannonShot(RenderContext* context)
    : orientation(), material(nullptr), active(0), firedByOpponent(0), scale(1.0f), targetX(0), targetY(0) {
    if (!context) return;
    material = CreateSceneMaterial(context, 0.75f, 0.0f);
    model.Load("shot.x");
}

CannonShot::~CannonShot() { ReleaseSceneMaterial(material); }

void CannonShot::Launch(bool bActive, bool bFiredByOpponent, float fScale, const CMatrix3& axes, const CVector3& start,
                        int x, int y, const CVector3& v) {
    active = bActive ? 1 : 0;
    firedByOpponent = bFiredByOpponent ? 1 : 0;
    scale = fScale;
    position = start;
    targetX = x;
    targetY = y;
    velocity = v;
    for (int i = 0; i < 3; ++i) {
        const CVector3 row = axes.Row(i);
        // The ball's size lives in the orientation: at scale 2 a row (0, 3, 0) becomes (0, 2, 0).
        // No row may be zero.
        orientation.SetRow(i, row / row.Length() * scale);
    }
}

void CannonShot::Update(float dt, LandingCallback onLanding) {
    if (!active) return;
    const CVector3 g(Gravity);
    position = position + velocity * dt + g * (0.5f * dt * dt);
    velocity = velocity + g * dt;
    // Testing the fall as well lets a ball launched at or below height 0 rise first.
    if (position.y <= 0.0f && velocity.y < 0.0f) {
        // The flag is cleared after the callback, so a Launch made inside it would be cancelled.
        onLanding(targetX, targetY);
        active = 0;
    }
}

bool CannonShot::IsDrawn() const { return active && (!firedByOpponent || position.x < 0.0f); }

CMatrix4 CannonShot::GetWorld() const { return CMatrix4(orientation, position); }

void CannonShot::Render(RenderContext* context) {
    if (!IsDrawn()) return;
    D3DMATRIX m = GetWorld().ToD3D();
    context->pDevice->SetTransform(D3DTRANSFORMSTATE_WORLD, &m);
    model.Render(context->pDevice, material);
}
