// The planks that hits throw into the air: it throws them, lets them fly, settle and drift, and
// removes them 5 s after the throw once they lie on the water. Drawn as plain lit brown quads.
#pragma once

#include <list>

#include "platform/d3d.h"

struct DebrisPiece;
struct RenderContext;

class DebrisManager {
public:
    explicit DebrisManager(RenderContext* context);
    ~DebrisManager();
    DebrisManager(const DebrisManager&) = delete;
    DebrisManager& operator=(const DebrisManager&) = delete;

    // Throws 25 planks from the position.
    void Spawn(D3DVECTOR position);
    void Update(float dt);
    // Leaves the world transform at the last plank's and no material set, so that what is drawn
    // next without a material of its own is not lit as wood.
    void Render(RenderContext* context);

    std::list<DebrisPiece*> pieces;
    IDirect3DMaterial3* material;
};
