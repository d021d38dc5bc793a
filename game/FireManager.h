// Holds, animates and draws the fire of a battle: the flames and the sources over burning cells.
// It owns both; the flames of a removed source burn out by themselves.
#pragma once

#include <list>

#include "platform/d3dtypes.h"

class Camera;
struct FireEmitter;
struct FireParticle;
struct RenderContext;

class FireManager {
public:
    FireManager() : clock(0.0f) {}
    ~FireManager();
    FireManager(const FireManager&) = delete;
    FireManager& operator=(const FireManager&) = delete;

    FireEmitter* AddEmitter(D3DVECTOR position);
    // Takes every entry of the emitter out of the list and deletes it once; null deletes nothing.
    void RemoveEmitter(FireEmitter* emitter);

    void Update(float dt);
    // Additive, unsorted: the flames only brighten what lies behind them.
    void Render(RenderContext* context, Camera* camera);

    std::list<FireParticle*> particles;
    std::list<FireEmitter*> emitters;
    float clock;
};
