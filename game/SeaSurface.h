// The sea of the battle: a grid on y = 0 rebuilt every frame over exactly the water the camera
// sees, showing the reflection drawn into stage 0's texture, rippled by two scrolling wave masks,
// darker where the eye looks down on it. It owns the sun glitter and draws it after itself.
#pragma once

#include "platform/d3d.h"

class Camera;
class GlitterEmitter;
struct RenderContext;

struct SeaVertex {
    float x, y, z;
    DWORD diffuse;
    float ru, rv;  // reflection
    float wu, wv;  // waves
};

struct SeaTexCoord {
    float u, v;
};

class SeaSurface {
public:
    enum { kAcross = 20, kDeep = 40 };

    SeaSurface();
    // The game passes two sizes that the grid does not need: it follows the camera.
    SeaSurface(float, float) : SeaSurface() {}
    ~SeaSurface();
    SeaSurface(const SeaSurface&) = delete;
    SeaSurface& operator=(const SeaSurface&) = delete;

    void Update(Camera* camera, float dt);
    // Stage 0 must hold the reflection; it keeps it.
    void Render(RenderContext* context, Camera* camera);

    SeaVertex* vertices;
    DWORD vertexCount;
    WORD* indices;
    DWORD triangleCount;
    SeaTexCoord* projected;
    SeaTexCoord layer1Offset;
    SeaTexCoord layer2Offset;
    float layer1SpeedU, layer2SpeedU, layer1SpeedV, layer2SpeedV;
    GlitterEmitter* glitter;

private:
    // Positions, reflection coordinates, wave coordinates and colours for this camera.
    void BuildGrid(Camera* camera);
    void Draw(IDirect3DDevice3* device);
};
