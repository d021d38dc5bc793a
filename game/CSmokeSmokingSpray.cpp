/*
 * Feeds the shared particle list until its age reaches 20 s; the update that crosses the limit
 * still emits for its full dt.
 */
#include "game/CSmokeSmokingSpray.h"

#include "game/SmokeEmission.h"

void CSmokeSmokingSpray::Emit(std::list<CSmokeParticle*>& particles, float dt) {
    if (age >= 20.0f) return;
    age += dt;
    EmitSmoke(particles, accumulator, rate, dt, position, true);
}
