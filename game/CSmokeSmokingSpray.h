// The smoke source over a sunk ship: two puffs a second for the first 20 s after the sinking.
#pragma once

#include <list>

#include "platform/d3dtypes.h"

class CSmokeParticle;

class CSmokeSmokingSpray {
public:
    explicit CSmokeSmokingSpray(D3DVECTOR where) : accumulator(0.0f), rate(2.0f), age(0.0f), position(where) {}
    virtual ~CSmokeSmokingSpray() {}

    // Nothing at all once 20 s old; else ages by dt and appends the particles that dt brings.
    void Emit(std::list<CSmokeParticle*>& particles, float dt);

    float accumulator;
    float rate;
    float age;
    D3DVECTOR position;
};
