// The two shared directions of the battle scene, fixed for the whole run: what falls falls with
// Gravity; flags and smoke follow WindDirection.
#pragma once

#include "platform/d3dtypes.h"

const D3DVECTOR Gravity = {0.0f, -50.0f, 0.0f};
const D3DVECTOR WindDirection = {-1.0f, 0.0f, 1.0f};
