// A mast of a ship, with up to two flags. Standing, it follows the ship; broken off, it tips over
// about its foot and falls into the sea.
#pragma once

#include <string>

#include "framework/CMatrix4.h"

class ShipFlag;

class ShipPart {
public:
    ShipPart(const std::string& mesh, const CVector3& foot);
    ~ShipPart();

    void BreakOff();
    CVector3 GetPosition() const { return foot; }
    void AttachFlag(ShipFlag* flag);
    void Update(float dt);
    bool IsStanding() const { return standing != 0; }
    ShipFlag* GetFlag(int i) const { return flags[i]; }

    std::string mesh;
    CMatrix4 frame;
    CVector3 foot;
    CVector3 velocity;
    CVector3 fallAxis;
    unsigned char standing;
    ShipFlag* flags[2];
};
