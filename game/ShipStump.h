// What remains of a broken mast; shown once its mast breaks, carried by the ship.
#pragma once

#include <string>

#include "framework/CMatrix4.h"
#include "framework/XModel.h"

struct RenderContext;

class ShipStump {
public:
    ShipStump(RenderContext* context, const std::string& mesh);
    ~ShipStump();

    void Show(bool show) { shown = show ? 1 : 0; }
    bool IsShown() const { return shown != 0; }

    std::string mesh;
    CMatrix4 frame;
    IDirect3DMaterial3* material;
    XModel model;
    unsigned char shown;
};
