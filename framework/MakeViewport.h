// The viewport covering width x height at (x, y) with the whole clip volume, the only clip values
// the game ever uses.
#pragma once

#include "platform/d3d.h"

D3DVIEWPORT2 MakeViewport(DWORD x, DWORD y, DWORD width, DWORD height);
