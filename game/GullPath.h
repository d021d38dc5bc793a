// A gull's endless flight: the stretch it is on, the one after, and how far along it is. Every
// stretch takes 4 s whatever its length; a new target ahead is picked at each end.
#pragma once

#include "game/GullPathSegment.h"

struct GullPath {
    // A random start and heading, then two targets ahead.
    void Init();
    void RandomStart(D3DVECTOR* start, D3DVECTOR* heading);
    // Moves on by dt and returns the point reached.
    D3DVECTOR Advance(float dt);
    void NextSegment();
    // Where the flight goes from here: the point 0.05 further on minus the current one.
    D3DVECTOR Heading() const;

    GullPathSegment current;
    GullPathSegment next;
    float t = 0.0f;
};
