// The splash of a missed shot: for 0.6 s after a start it throws drops, a tall column for the
// first 0.3 s and a lower, wider ring after; the drops live on after the splash has ended.
#pragma once

#include <list>

#include "platform/d3dtypes.h"

class Camera;
struct Drop;
struct RenderContext;

class DropSystem {
public:
    DropSystem() : active(0), clock(0.0f), position{0.0f, 0.0f, 0.0f} {}
    ~DropSystem();
    DropSystem(const DropSystem&) = delete;
    DropSystem& operator=(const DropSystem&) = delete;

    // A splash at the position, replacing one still going; thrown drops stay.
    void StartSplash(D3DVECTOR where);
    void Update(float dt);
    void Render(RenderContext* context, Camera* camera);

    std::list<Drop*> drops;
    unsigned char active;
    float clock;
    D3DVECTOR position;

private:
    // One drop a whole millisecond of dt, sideways s and upward vy from the given draws.
    template <typename Sideways, typename Upward>
    void Throw(float dt, Sideways sideways, Upward upward);
};
