// Holds, animates and draws all the smoke of a battle: the particles and the sources that feed
// them over burning cells and sunk ships. It owns every particle and every source.
#pragma once

#include <list>

#include "platform/d3dtypes.h"

class Camera;
class CSmokeParticle;
class CSmokeSmokingSpray;
class CSmokeSpray;
struct RenderContext;

// The wind that carries the rising and the sinking-ship smoke; written by every update, zero
// before the first, kept between battles.
extern D3DVECTOR SmokeWind;

class CSmokeMan {
public:
    CSmokeMan() : clock(0.0f) {}
    virtual ~CSmokeMan();
    CSmokeMan(const CSmokeMan&) = delete;
    CSmokeMan& operator=(const CSmokeMan&) = delete;

    void AddShootSmoke(D3DVECTOR position, float size);
    void AddBlastSmoke(D3DVECTOR position, float size);
    CSmokeSpray* AddSpray(D3DVECTOR position);
    CSmokeSmokingSpray* AddSmokingSpray(D3DVECTOR position);
    // Takes every entry of the spray out of the list and deletes it once; null deletes nothing.
    void RemoveSpray(CSmokeSpray* spray);

    void Update(float dt);
    // Sorts the particles from the farthest to the nearest as this camera sees them, then draws.
    void Render(RenderContext* context, Camera* camera);

    std::list<CSmokeParticle*> particles;
    std::list<CSmokeSpray*> sprays;
    std::list<CSmokeSmokingSpray*> smokingSprays;
    float clock;
};
