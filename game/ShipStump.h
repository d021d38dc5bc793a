// What remains of a broken mast; shown once its mast breaks, carried by the ship.
#pragma once

#include <string>

#include "framework/CMatrix4.h"

class ShipStump {
public:
    explicit ShipStump(const std::string& mesh);

    void Show(bool show) { shown = show ? 1 : 0; }
    bool IsShown() const { return shown != 0; }

    std::string mesh;
    CMatrix4 frame;
    unsigned char shown;
};
