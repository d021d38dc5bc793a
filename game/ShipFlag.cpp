/*
 * Loads a flag's key frames, morphs a display mesh through them in a loop and draws it with a
 * matrix derived from its mast. PlaceOnMast sets the world matrix that both Render and the
 * clipping in Animate use. Burn darkens the material and switches the flag to clipped drawing.
 */
#include "game/ShipFlag.h"

#include <cmath>

#include "game/SceneMaterial.h"
#include "game/SceneVectors.h"
#include "game/ShipPart.h"

namespace {

CMatrix3 WindAxes() {
    CVector3 wind(WindDirection);
    wind = wind / wind.Length();
    // Needs a wind that is not vertical: parallel to up, the cross product would have zero length
    // and the division would fail.
    const CVector3 up(0, 1, 0);
    CVector3 side = wind.Cross(up);
    side = side / side.Length();
    return CMatrix3(wind, up, side);
}

// For a pure rotation the transpose is also the inverse, which PlaceOnMast relies on.
CMatrix3 Transposed(const CMatrix3& m) {
    CMatrix3 t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t.m[i][j] = m.m[j][i];
    return t;
}

}  // namespace

ShipFlag::ShipFlag(RenderContext* context, const std::string& namePrefix, const CVector3& attachment)
    : prefix(namePrefix),
      frameCount(FRAMES),
      offset(attachment),
      speed(5.0f),
      animationTime(0.0f),
      axes(WindAxes()),
      burnt(0),
      material(nullptr) {
    if (!context) return;
    material = CreateSceneMaterial(context, 1.0f, 1.0f);
    display.Load(FrameName(0).c_str());
    for (int i = 0; i <= FRAMES; ++i) keyFrames[i].Load(FrameName(i % FRAMES).c_str());
}

ShipFlag::~ShipFlag() { ReleaseSceneMaterial(material); }

std::string ShipFlag::FrameName(int i) const {
    // Indices count from 0 and file numbers from 1: 0 gives "01", 9 gives "10".
    const int n = i + 1;
    return prefix + (n < 10 ? "0" : "") + std::to_string(n) + ".x";
}

float ShipFlag::LoopPosition() const {
    // At speed 5 and time 2.5 the phase is 12.5; one whole loop of 10 is removed and 2.5 remains,
    // halfway between the third and fourth frames.
    const float phase = speed * animationTime;
    const float loops = std::floor(phase / static_cast<float>(frameCount));
    return phase - loops * static_cast<float>(frameCount);
}

void ShipFlag::Animate(float dt) {
    display.Morph(keyFrames, static_cast<int>(frameCount) + 1, LoopPosition());
    if (burnt) ShipPart::ClipAtSea(display, world);
    animationTime += dt;
}

void ShipFlag::PlaceOnMast(const ShipPart& mast, const CMatrix4& shipRest) {
    const CMatrix3 r = shipRest.GetRotation();
    // Chosen so that the attachment point lands where the resting rotation alone would put it; the
    // cloth turns about that point.
    const CVector3 translation = r.Transform(offset) - axes.Transform(offset);
    const CMatrix4 a(axes, translation);
    const CMatrix4 b(Transposed(r), CVector3());
    // Row vectors: a vertex goes through a, then b, then the mast's frame.
    world = mast.frame * b * a;
}

void ShipFlag::Burn() {
    SetSceneMaterial(material, 0.5f, 0.2f);
    burnt = 1;
}

void ShipFlag::Render(IDirect3DDevice3* device) {
    D3DMATRIX m = world.ToD3D();
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &m);
    if (burnt)
        display.RenderClipped(device, material);
    else
        display.Render(device, material);
}
