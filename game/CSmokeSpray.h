// The smoke source over a burning cell: one rising puff a second.
#pragma once

#include <list>

#include "platform/d3dtypes.h"

class CSmokeParticle;

class CSmokeSpray {
public:
    explicit CSmokeSpray(D3DVECTOR where) : accumulator(0.0f), rate(1.0f), position(where) {}
    virtual ~CSmokeSpray() {}

    // Appends the particles that dt brings, each advanced by its share of the frame.
    void Emit(std::list<CSmokeParticle*>& particles, float dt);

    float accumulator;
    float rate;
    D3DVECTOR position;
};
