/*
 * Moves a broken mast and animates its flags. BreakOff draws a random axis and burns the flags;
 * from then on Update clips, turns and drops the mast, while a standing one keeps its frame. The
 * mast deletes the flags attached to it.
 */
#include "game/ShipPart.h"

#include "framework/d3dmath.h"
#include "game/Random.h"
#include "game/SceneMaterial.h"
#include "game/SceneVectors.h"
#include "game/ShipFlag.h"

namespace {

// A remainder of 0 gives -1, 500 gives 0 and 1000 gives 1.
float FallDraw() { return static_cast<float>(Random::Next() % 1001 - 500) * 0.002f; }

}  // namespace

ShipPart::ShipPart(RenderContext* context, const std::string& meshName, const CVector3& footPosition)
    : mesh(meshName), foot(footPosition), standing(1), flags{nullptr, nullptr}, material(nullptr) {
    if (!context) return;
    material = CreateSceneMaterial(context, 1.0f, 1.0f);
    model.Load(mesh.c_str());
}

ShipPart::~ShipPart() {
    delete flags[0];
    delete flags[1];
    ReleaseSceneMaterial(material);
}

void ShipPart::ClipAtSea(XModel& target, const CMatrix4& frame) {
    const float sea[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    float local[4];
    // The sea's plane is brought into the mesh's own space, where the clipping takes place.
    TransformPlane(sea, local, frame.GetRotation(), frame.GetPosition());
    target.ClipByPlane(local);
}

void ShipPart::AttachFlag(ShipFlag* flag) {
    if (!flags[0])
        flags[0] = flag;
    else
        flags[1] = flag;
}

void ShipPart::BreakOff() {
    // A second break is ignored, so a falling mast keeps its axis.
    if (!standing) return;
    for (ShipFlag* flag : flags)
        if (flag) flag->Burn();
    fallAxis.z = FallDraw();
    fallAxis.y = FallDraw();
    fallAxis.x = FallDraw();
    standing = 0;
}

void ShipPart::Update(float dt) {
    for (ShipFlag* flag : flags)
        if (flag) flag->Animate(dt);
    if (standing) return;
    ClipAtSea(model, frame);
    const float turn = fallAxis.Length();
    // The axis's length also sets the turning speed; a zero axis has no direction to turn about.
    if (turn > 0.0f) {
        const CVector3 pivot = frame.GetPosition() + frame.GetRotation().Transform(foot);
        frame = frame.RotateAboutPoint(pivot, fallAxis, turn * dt * 0.5f);
    }
    const CVector3 p = frame.GetPosition() + velocity * (0.5f * dt);
    frame.m[3][0] = p.x;
    frame.m[3][1] = p.y;
    frame.m[3][2] = p.z;
    // Applied after the move: from rest with dt 0.1, velocity.y becomes -2.5 and the next step
    // lowers the mast by 0.125.
    velocity = velocity + CVector3(Gravity) * (0.5f * dt);
}
