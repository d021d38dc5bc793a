#include "game/ShipPart.h"

#include "game/Random.h"
#include "game/SceneVectors.h"
#include "game/ShipFlag.h"

namespace {

float FallDraw() { return static_cast<float>(Random::Next() % 1001 - 500) * 0.002f; }

}  // namespace

ShipPart::ShipPart(const std::string& meshName, const CVector3& footPosition)
    : mesh(meshName), foot(footPosition), standing(1), flags{nullptr, nullptr} {}

ShipPart::~ShipPart() {
    delete flags[0];
    delete flags[1];
}

void ShipPart::AttachFlag(ShipFlag* flag) {
    if (!flags[0])
        flags[0] = flag;
    else
        flags[1] = flag;
}

void ShipPart::BreakOff() {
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
    const float turn = fallAxis.Length();
    if (turn > 0.0f) {
        const CVector3 pivot = frame.GetPosition() + frame.GetRotation().Transform(foot);
        frame = frame.RotateAboutPoint(pivot, fallAxis, turn * dt * 0.5f);
    }
    const CVector3 p = frame.GetPosition() + velocity * (0.5f * dt);
    frame.m[3][0] = p.x;
    frame.m[3][1] = p.y;
    frame.m[3][2] = p.z;
    velocity = velocity + CVector3(Gravity) * (0.5f * dt);
}
