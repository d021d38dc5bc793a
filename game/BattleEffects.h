// What the battle and its ships ask of the scene effects (smoke, fire, debris, splashes) and of the
// game's sound cues. The game hands the battle an implementation over the real effect managers; a
// battle without one (tests, tools) runs its rules alone.
#pragma once

#include "platform/d3dtypes.h"

class Camera;
class CSmokeSpray;
struct FireEmitter;
struct RenderContext;

class BattleEffects {
public:
    virtual ~BattleEffects() {}

    // Smoke: muzzle puffs, blast puffs, a spray over each burning cell, one smoking spray per wreck.
    virtual void AddShootSmoke(const D3DVECTOR& position, float size) = 0;
    virtual void AddBlastSmoke(const D3DVECTOR& position, float size) = 0;
    virtual CSmokeSpray* AddSpray(const D3DVECTOR& position) = 0;
    virtual void MoveSpray(CSmokeSpray* spray, const D3DVECTOR& position) = 0;
    virtual void RemoveSpray(CSmokeSpray* spray) = 0;
    virtual void AddSmokingSpray(const D3DVECTOR& position) = 0;

    // Fire over each burning cell.
    virtual FireEmitter* AddEmitter(const D3DVECTOR& position) = 0;
    virtual void MoveEmitter(FireEmitter* emitter, const D3DVECTOR& position) = 0;
    virtual void RemoveEmitter(FireEmitter* emitter) = 0;

    // Planks thrown by a hit; the splash of a miss.
    virtual void SpawnDebris(const D3DVECTOR& position) = 0;
    virtual void StartSplash(const D3DVECTOR& position) = 0;

    // A sound cue by name, played once.
    virtual void PlayCue(const char* name) = 0;

    // Once a frame: smoke, drops, debris, then fire.
    virtual void Update(float dt) = 0;

    virtual void RenderDebris(RenderContext* context) = 0;
    virtual void RenderDrops(RenderContext* context, Camera* camera) = 0;
    virtual void RenderFire(RenderContext* context, Camera* camera) = 0;
    virtual void RenderSmoke(RenderContext* context, Camera* camera) = 0;
};
