/*
 * Turns elapsed time into flames at a steady rate, whatever the frame length, by carrying the
 * unused time in the accumulator.
 */
#include "game/FireEmitter.h"

#include "game/FireParticle.h"
#include "game/SceneTexture.h"

void FireEmitter::Emit(std::list<FireParticle*>& particles, float dt) {
    accumulator += dt;
    const float period = 1.0f / rate;
    int k = 0;
    // At 200 a second the period is 0.005 s: from an empty accumulator, a dt of 0.012 makes two
    // flames and leaves 0.002.
    while (accumulator > period) {
        const float oz = RandomUnit() * 0.7f;
        const float ox = RandomUnit() * 0.7f;
        FireParticle* flame = new FireParticle(D3DVECTOR{position.x + ox, position.y, position.z + oz});
        accumulator -= period;
        particles.push_back(flame);
        // Needed even for the first flame, whose share is 0: a new flame has size 0 until its
        // first Update.
        flame->Update(float(k) / rate);
        ++k;
    }
}
