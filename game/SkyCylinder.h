// The sky around the whole scene: a textured open cylinder centred on the world origin, drawn
// opaque with "sky" in the scene pass and blended by its texture's alpha with "sky_reflection" in
// the reflection pass.
#pragma once

#include "game/ColouredVertex.h"

struct RenderContext;

class SkyCylinder {
public:
    // "sky" must already be loaded: its proportions shape the texture coordinates.
    SkyCylinder(RenderContext* context, int segments, float radius, float yBottom, float yTop);
    ~SkyCylinder();
    SkyCylinder(const SkyCylinder&) = delete;
    SkyCylinder& operator=(const SkyCylinder&) = delete;

    void Render(RenderContext* context);
    void RenderReflection(RenderContext* context);

    float yBottom;
    float yTop;
    ColouredVertex* vertices;
    DWORD vertexCount;

private:
    void Draw(RenderContext* context, const char* texture);
};
