// The battle's effects over the real managers: smoke, fire, debris and splashes. The battle owns
// one and drives it through BattleEffects; the managers are public for the scene's drawing.
#pragma once

#include <functional>

#include "game/BattleEffects.h"
#include "game/CSmokeMan.h"
#include "game/DebrisManager.h"
#include "game/DropSystem.h"
#include "game/FireManager.h"

class SceneEffects : public BattleEffects {
public:
    explicit SceneEffects(RenderContext* context) : debris(context) {}

    void AddShootSmoke(const D3DVECTOR& position, float size) override { smoke.AddShootSmoke(position, size); }
    void AddBlastSmoke(const D3DVECTOR& position, float size) override { smoke.AddBlastSmoke(position, size); }
    CSmokeSpray* AddSpray(const D3DVECTOR& position) override { return smoke.AddSpray(position); }
    void MoveSpray(CSmokeSpray* spray, const D3DVECTOR& position) override;
    void RemoveSpray(CSmokeSpray* spray) override { smoke.RemoveSpray(spray); }
    void AddSmokingSpray(const D3DVECTOR& position) override { smoke.AddSmokingSpray(position); }

    FireEmitter* AddEmitter(const D3DVECTOR& position) override { return fire.AddEmitter(position); }
    void MoveEmitter(FireEmitter* emitter, const D3DVECTOR& position) override;
    void RemoveEmitter(FireEmitter* emitter) override { fire.RemoveEmitter(emitter); }

    void SpawnDebris(const D3DVECTOR& position) override { debris.Spawn(position); }
    void StartSplash(const D3DVECTOR& position) override { drops.StartSplash(position); }

    // Hands the cue to the game's player when one is set; without it cues are dropped.
    void PlayCue(const char* name) override {
        if (playCue) playCue(name);
    }

    void Update(float dt) override;

    void RenderDebris(RenderContext* context) override { debris.Render(context); }
    void RenderDrops(RenderContext* context, Camera* camera) override { drops.Render(context, camera); }
    void RenderFire(RenderContext* context, Camera* camera) override { fire.Render(context, camera); }
    void RenderSmoke(RenderContext* context, Camera* camera) override { smoke.Render(context, camera); }

    CSmokeMan smoke;
    FireManager fire;
    DebrisManager debris;
    DropSystem drops;
    std::function<void(const char*)> playCue;
};
