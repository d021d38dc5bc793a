/*
 * Each Update first brings the wing frames up to the clock, then moves the gull along its path and
 * builds the orientation from the path's heading; Render only uses the results. PickTarget is
 * static because GullPath calls it to choose the end of each new stretch.
 */
#include "game/Gull.h"

#include "framework/CMatrix4.h"
#include "game/RenderContext.h"
#include "game/SceneTexture.h"

namespace {
const float kWingStep = 0.1f;  // seconds from one key frame to the next
}

Gull::Gull() : position{0.0f, 1.0f, 0.0f}, clock(0.0f), phase(0.0f), k0(0), k1(1), k2(2) {
    model.Load("gull_bottom.x");
    path.Init();
}

// The pair k0-k1 runs 0-1, 1-2, 2-1, 1-0 and round again. When k1 is 1, only k0 tells the upstroke
// from the downstroke.
void Gull::StepWings() {
    if (k1 == 2) {
        k0 = 2, k1 = 1, k2 = 0;
    } else if (k1 == 0) {
        k0 = 0, k1 = 1, k2 = 2;
    } else if (k0 == 2) {
        k0 = 1, k1 = 0, k2 = 1;
    } else {
        k0 = 1, k1 = 2, k2 = 1;
    }
}

void Gull::Update(XModel keyframes[3], float dt) {
    // phase is the clock time at which the current step began; a long frame may pass several
    // steps.
    while (clock - phase > kWingStep) {
        StepWings();
        phase += kWingStep;
    }
    // Between key frames k0 and k1; a downward step is the upward one read backwards.
    const float f = (clock - phase) * 10.0f;
    // On the step 2-1 at f = 0.3, frames 1 and 2 are blended at 0.7.
    if (k1 > k0)
        model.Morph(&keyframes[k0], 2, f);
    else
        model.Morph(&keyframes[k1], 2, 1.0f - f);

    position = path.Advance(dt);
    const CVector3 h(path.Heading());
    const CVector3 forward = h / h.Length();
    // Crossing with the world's up keeps side horizontal, so the gull never banks. The product is
    // shorter than 1 in a climb or dive, hence the division.
    CVector3 side = forward.Cross(CVector3(0.0f, 1.0f, 0.0f));
    side = side / side.Length();
    CVector3 up = side.Cross(forward);
    up = up / up.Length();
    orientation = CMatrix3(forward, up, side);
    clock += dt;
}

void Gull::Render(RenderContext* context, IDirect3DMaterial3* material) {
    IDirect3DDevice3* device = context->pDevice;
    D3DMATRIX world = CMatrix4(orientation, position).ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    device->SetTexture(0, SceneTexture(context, "gull"));
    model.Render(device, material);
    device->SetTexture(0, nullptr);
}

void Gull::PickTarget(const D3DVECTOR& from, const D3DVECTOR& heading, D3DVECTOR* target, D3DVECTOR* newHeading) {
    const CVector3 start(from), ahead(heading);
    CVector3 to;
    for (int i = 0; i < 10; ++i) {
        const float z = RandomUnit() * 100.0f;
        // Between 20 and 30 units high.
        const float y = (RandomUnit() + 1.0f) * 5.0f + 20.0f;
        const float x = RandomUnit() * 100.0f;
        to = CVector3(x, y, z);
        const CVector3 way = to - start;
        if (way.Dot(ahead) >= 0.6f && way.Length() >= 20.0f) break;
    }
    *target = to;
    CVector3 level;
    for (int i = 0; i < 10; ++i) {
        const float nz = RandomUnit() * 100.0f;
        const float nx = RandomUnit() * 100.0f;
        const CVector3 d(nx, 0.0f, nz);
        // Scaled to length 100, since the heading's length also sets the curve's tangent.
        level = d * (100.0f / d.Length());
        if ((to - start).Dot(level) >= 0.8f) break;
    }
    *newHeading = level;
}
