// The fire source over a burning cell: 200 flames a second.
#pragma once

#include <list>

#include "platform/d3dtypes.h"

struct FireParticle;

struct FireEmitter {
    explicit FireEmitter(D3DVECTOR where) : rate(200.0f), accumulator(0.0f), position(where) {}

    // Appends the flames that dt brings, within 0.7 of the position, each advanced by its share.
    void Emit(std::list<FireParticle*>& particles, float dt);

    float rate;
    float accumulator;
    D3DVECTOR position;
};
