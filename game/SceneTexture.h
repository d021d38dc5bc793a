// A texture of the context's texture manager by name; null when there is no manager or no such
// texture, which the device draws as untextured.
#pragma once

#include "platform/d3d.h"

struct RenderContext;

IDirect3DTexture2* SceneTexture(RenderContext* context, const char* name);

// A draw of one random value mapped onto [-1, 1] in steps of 0.0001, as the scene scatters things.
float RandomUnit();
