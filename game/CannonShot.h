// The one cannon ball of a battle: launched from the shooter's muzzle, it flies under gravity and
// reports its landing on the sea through a callback.
#pragma once

#include "framework/CMatrix4.h"
#include "framework/XModel.h"

struct RenderContext;

class CannonShot {
public:
    typedef void (*LandingCallback)(int x, int y);

    // Loads "shot.x" and makes its material when a context is given.
    explicit CannonShot(RenderContext* context);
    ~CannonShot();

    void Launch(bool active, bool firedByOpponent, float scale, const CMatrix3& orientation, const CVector3& start,
                int x, int y, const CVector3& velocity);
    void Update(float dt, LandingCallback onLanding);
    // Whether a draw would show the ball: in flight, and for the opponent's ball only over the
    // player's half of the sea.
    bool IsDrawn() const;
    CMatrix4 GetWorld() const;
    void Render(RenderContext* context);

    CVector3 position;
    CMatrix3 orientation;
    CVector3 velocity;
    XModel model;
    IDirect3DMaterial3* material;
    unsigned char active;
    unsigned char firedByOpponent;
    float scale;
    int targetX;
    int targetY;
};
