// A wooden plank thrown up by a hit: it flies and spins under gravity until the manager lays it
// on the water.
#pragma once

#include "framework/CMatrix3.h"

struct DebrisVertex {
    float x, y, z;
    float nx, ny, nz;
};

struct DebrisPiece {
    // Draws its width and then its height (0.3-0.55 by 0.15-0.3).
    DebrisPiece(D3DVECTOR position, D3DVECTOR velocity, D3DVECTOR spin);

    // Moves; while flying also falls and turns by |spin| (per update, not per second).
    void Update(float dt);
    // Lays it on the water: y 0, no spin, drifting at 0.5 a second the way it flew (or resting
    // when it came straight down).
    void Settle();

    CMatrix3 orientation;
    D3DVECTOR position;
    D3DVECTOR velocity;
    D3DVECTOR spin;
    DebrisVertex quad[4];
    unsigned char settled;
    float age;
};
