/*
 * Moves effects by writing their position directly, ignoring null, and advances all four managers
 * by the same time step.
 */
#include "game/SceneEffects.h"

#include "game/CSmokeSpray.h"
#include "game/FireEmitter.h"

void SceneEffects::MoveSpray(CSmokeSpray* spray, const D3DVECTOR& position) {
    if (spray) spray->position = position;
}

void SceneEffects::MoveEmitter(FireEmitter* emitter, const D3DVECTOR& position) {
    if (emitter) emitter->position = position;
}

void SceneEffects::Update(float dt) {
    smoke.Update(dt);
    drops.Update(dt);
    debris.Update(dt);
    fire.Update(dt);
}
