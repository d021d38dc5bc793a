// The land and the castle around the battle, placed by their own mesh files: the land lit
// normally, the castle keeping its texture's colours in any light.
#pragma once

#include "framework/XModel.h"

struct RenderContext;

class Scenery {
public:
    explicit Scenery(RenderContext* context);
    ~Scenery();
    Scenery(const Scenery&) = delete;
    Scenery& operator=(const Scenery&) = delete;

    // Both passes, with the pass's light on.
    void Render(RenderContext* context);

    XModel land;
    XModel castle;
    IDirect3DMaterial3* landMaterial;
    IDirect3DMaterial3* castleMaterial;
};
