/*
 * Hands its own accumulator and rate to the shared emission routine on each call.
 */
#include "game/CSmokeSpray.h"

#include "game/SmokeEmission.h"

void CSmokeSpray::Emit(std::list<CSmokeParticle*>& particles, float dt) {
    EmitSmoke(particles, accumulator, rate, dt, position, false);
}
