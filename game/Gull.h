// One gull: it flies its path, faces along its flight without banking and beats its wings by
// morphing its own copy of the mesh between the flock's three wing key frames.
#pragma once

#include "framework/CMatrix3.h"
#include "framework/XModel.h"
#include "game/GullPath.h"

struct RenderContext;

class Gull {
public:
    Gull();
    Gull(const Gull&) = delete;
    Gull& operator=(const Gull&) = delete;

    // keyframes: bottom, middle and top of the wing beat.
    void Update(XModel keyframes[3], float dt);
    void Render(RenderContext* context, IDirect3DMaterial3* material);

    // A target ahead of the heading at least 20 away and a level heading towards it; after ten
    // tries each, the last draw stands.
    static void PickTarget(const D3DVECTOR& from, const D3DVECTOR& heading, D3DVECTOR* target, D3DVECTOR* newHeading);

    CMatrix3 orientation;
    D3DVECTOR position;
    XModel model;
    float clock;
    float phase;
    int k0, k1, k2;
    GullPath path;

private:
    void StepWings();
};
