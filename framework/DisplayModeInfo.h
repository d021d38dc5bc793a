// One display mode that a device can render in.
#pragma once

#include "platform/ddraw.h"

struct DisplayModeInfo {
    DDSURFACEDESC2 desc;  // as DirectDraw reported it
    char szText[40];  // "<width> x <height> x <bits>", e.g. "800 x 600 x 32"
};
