/*
 * Throws and owns the drops of a splash. StartSplash only resets the clock and position; each
 * Update first moves, settles and removes existing drops, then throws new ones according to the
 * clock. Drops thrown in an update therefore first move in the next one. Once the clock has passed
 * both phases the flag drops, while the list goes on being updated and drawn.
 */
#include "game/DropSystem.h"

#include <cmath>

#include "framework/CMatrix4.h"
#include "game/Drop.h"
#include "game/Random.h"
#include "game/RenderContext.h"
#include "game/SceneTexture.h"
#include "game/TranslucentDrawState.h"

DropSystem::~DropSystem() {
    for (Drop* d : drops) delete d;
}

void DropSystem::StartSplash(D3DVECTOR where) {
    position = where;
    active = 1;
    clock = 0.0f;
}

template <typename Sideways, typename Upward>
void DropSystem::Throw(float dt, Sideways sideways, Upward upward) {
    // A dt of 0.0165 throws 16 drops; one below a millisecond throws none, and the remainder is
    // not carried over.
    const int n = int(dt * 1000.0f);
    for (int i = 0; i < n; ++i) {
        const float s = sideways();
        // A whole degree from 0 to 359, in radians, gives the sideways direction.
        const float a = float(Random::Next() % 360) * 6.2831855f * (1.0f / 360.0f);
        const float vy = upward();
        const float oz = float(Random::Next() % 101 - 50) * 0.01f;
        const float oy = float(Random::Next() % 101 - 50) * 0.01f;
        const float ox = float(Random::Next() % 101 - 50) * 0.01f;
        const D3DVECTOR at = {position.x + ox, position.y + oy, position.z + oz};
        drops.push_back(new Drop(at, D3DVECTOR{s * std::cos(a), vy, s * std::sin(a)}, 0.2f));
    }
}

void DropSystem::Update(float dt) {
    for (Drop* d : drops) d->Update(dt);
    for (auto it = drops.begin(); it != drops.end();) {
        Drop* d = *it;
        if (!d->settled && d->position.y < 0.0f) {
            d->settled = 1;
            d->velocity.y = 0.0f;
            // Every drop leaves with some sideways speed, which it keeps on the water.
            d->velocity = CVector3(d->velocity) * (0.5f / CVector3(d->velocity).Length());
            d->position.y = 0.0f;
        }
        // Age runs from the throw, so a drop that flies longer than 2 s is removed as soon as it
        // lands.
        if (d->settled && d->age > 2.0f) {
            delete d;
            it = drops.erase(it);
        } else {
            ++it;
        }
    }
    if (!active) return;
    // The clock at the start of the update picks the phase for all of dt: with steps of 0.25 s,
    // the updates at 0 and 0.25 throw the column, the one at 0.5 the ring, and the one at 0.75
    // ends the splash.
    if (clock < 0.3f) {
        // Sideways 0.1 to 1, upward 15 to 25. The + 1 keeps the sideways speed above zero, since
        // settling divides by it.
        Throw(dt, [] { return float(Random::Next() % 10 + 1) * 0.1f; },
              [] { return float(Random::Next() % 101 - 50) * 0.1f + 20.0f; });
    } else if (clock < 0.6f) {
        // Sideways 2 to 4, upward 7.5 to 12.5.
        Throw(dt, [] { return float(Random::Next() % 101) * 0.02f + 2.0f; },
              [] { return float(Random::Next() % 101) * 0.05f + 7.5f; });
    } else {
        active = 0;
    }
    clock += dt;
}

void DropSystem::Render(RenderContext* context, Camera* camera) {
    IDirect3DDevice3* device = context->pDevice;
    TranslucentDrawState state(device);
    D3DMATRIX identity = CMatrix4().ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &identity);
    device->SetTexture(0, SceneTexture(context, "drop"));
    for (Drop* d : drops) d->Render(context, camera);
    device->SetTexture(0, nullptr);
}
