// An animated flag on a mast: its cloth turned to lie along the wind, carried by the mast and the
// ship's rocking, waving through its key frames.
#pragma once

#include <string>

#include "framework/CMatrix4.h"
#include "framework/XModel.h"

class ShipPart;
struct RenderContext;

class ShipFlag {
public:
    enum { FRAMES = 10 };

    // prefix names the key frames prefix + "01.x" .. prefix + "10.x"; they are loaded when a
    // context is given.
    ShipFlag(RenderContext* context, const std::string& prefix, const CVector3& offset);
    ~ShipFlag();

    void Animate(float dt);
    // The flag's world matrix from its mast's frame and the ship's resting matrix.
    void PlaceOnMast(const ShipPart& mast, const CMatrix4& shipRest);
    void Burn();
    void Render(IDirect3DDevice3* device);

    std::string FrameName(int i) const;
    // The key frame the animation stands at, and the fraction towards the next (which after the
    // last frame is the first again).
    float LoopPosition() const;

    std::string prefix;
    unsigned int frameCount;
    CMatrix4 world;
    CVector3 offset;
    float speed;
    float animationTime;
    CMatrix3 axes;
    unsigned char burnt;
    IDirect3DMaterial3* material;
    XModel display;
    // The key frames with the first one again at the end, so the loop morphs from the last frame
    // back to the first.
    XModel keyFrames[FRAMES + 1];
};
