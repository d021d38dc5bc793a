/*
 * Turns elapsed time into a steady number of smoke particles whatever the frame rate, carrying the
 * unused remainder over in the caller's accumulator.
 */
#include "game/SmokeEmission.h"

#include "game/CSmokeParticleEmit.h"
#include "game/CSmokeParticleSmoking.h"
#include "game/Random.h"

void EmitSmoke(std::list<CSmokeParticle*>& particles, float& accumulator, float rate, float dt,
               const D3DVECTOR& position, bool smoking) {
    accumulator += dt;
    const float period = 1.0f / rate;
    int k = 0;
    // With rate 10, dt 0.25 and an empty accumulator, two particles appear, advanced by 0 and 0.1,
    // and 0.05 is left over.
    while (accumulator > period) {
        const float oz = float(Random::Next() % 101 - 50) * 0.004f;
        const float ox = float(Random::Next() % 101 - 50) * 0.004f;
        const D3DVECTOR at = {position.x + ox, position.y, position.z + oz};
        CSmokeParticle* particle =
            smoking ? static_cast<CSmokeParticle*>(new CSmokeParticleSmoking(at, 1.0f)) : new CSmokeParticleEmit(at, 1.0f);
        accumulator -= period;
        particles.push_back(particle);
        particle->Update(float(k) / rate);
        ++k;
    }
}
