// A mast of a ship, with up to two flags. Standing, it follows the ship; broken off, it tips over
// about its foot and falls into the sea.
#pragma once

#include <string>

#include "framework/CMatrix4.h"
#include "framework/XModel.h"

class ShipFlag;
struct RenderContext;

class ShipPart {
public:
    // Loads the mesh when a context is given; without one the mast is simulated only.
    ShipPart(RenderContext* context, const std::string& mesh, const CVector3& foot);
    ~ShipPart();

    void BreakOff();
    CVector3 GetPosition() const { return foot; }
    void AttachFlag(ShipFlag* flag);
    void Update(float dt);
    bool IsStanding() const { return standing != 0; }
    ShipFlag* GetFlag(int i) const { return flags[i]; }
    // Clips the model at the sea plane y = 0 as seen in the given frame.
    static void ClipAtSea(XModel& model, const CMatrix4& frame);

    std::string mesh;
    CMatrix4 frame;
    CVector3 foot;
    CVector3 velocity;
    CVector3 fallAxis;
    unsigned char standing;
    ShipFlag* flags[2];
    IDirect3DMaterial3* material;
    XModel model;
};
