// Materials of the battle's models: created through the context's Direct3D interface and filled in.
#pragma once

#include "platform/d3d.h"

struct RenderContext;

// A material of the given diffuse and ambient grey levels (alpha 1 for diffuse, ambient alpha 0);
// null without a context or when the device refuses it.
IDirect3DMaterial3* CreateSceneMaterial(RenderContext* context, float diffuse, float ambient);
void SetSceneMaterial(IDirect3DMaterial3* material, float diffuse, float ambient);
void ReleaseSceneMaterial(IDirect3DMaterial3*& material);
