/*
 * Models one plank as a flat quad around its own origin, placed by position and orientation.
 * Update moves it by the motion of its present phase, and Settle switches it for good from flight
 * to a level drift.
 */
#include "game/DebrisPiece.h"

#include "game/Random.h"
#include "game/SceneVectors.h"

DebrisPiece::DebrisPiece(D3DVECTOR where, D3DVECTOR speed, D3DVECTOR turn)
    : position(where), velocity(speed), spin(turn), settled(0), age(0.0f) {
    const float w = float(Random::Next() % 101) * 0.0025f + 0.3f;
    const float h = float(Random::Next() % 101) * 0.0015f + 0.15f;
    const float corners[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
    for (int i = 0; i < 4; ++i) quad[i] = DebrisVertex{corners[i][0], corners[i][1], 0.0f, 0.0f, 0.0f, 1.0f};
}

void DebrisPiece::Update(float dt) {
    age += dt;
    // The old velocity moves the plank here and the half g dt squared term follows below, which
    // together give the exact path under constant gravity.
    position = CVector3(position) + CVector3(velocity) * dt;
    if (settled) return;
    velocity = CVector3(velocity) + CVector3(Gravity) * dt;
    position = CVector3(position) + CVector3(Gravity) * (0.5f * dt * dt);
    const CVector3 axis(spin);
    const float angle = axis.Length();
    // A zero spin gives no axis to turn about.
    if (angle > 0.0f) orientation = orientation.RotateAround(axis, angle);
}

void DebrisPiece::Settle() {
    settled = 1;
    position.y = 0.0f;
    spin = D3DVECTOR{0.0f, 0.0f, 0.0f};
    velocity.y = 0.0f;
    // Straight down leaves no direction to drift in: the plank rests where it fell.
    const float speed = CVector3(velocity).Length();
    // With y already zero only sideways motion counts: (3, 0, 4) has length 5 and becomes (0.3, 0,
    // 0.4).
    velocity = speed > 0.0f ? CVector3(velocity) * (0.5f / speed) : CVector3();
}
