// One loaded `.x` model as the game's objects hold it: load by name, draw with the device's world
// transform, stage-0 texture and the material's contents kept as they were, clip, morph.
#pragma once

#include "framework/CD3DFileFrame.h"

class XModel {
public:
    // The folder whose "\resources\" the models are read from: the executable's folder.
    static void SetBaseFolder(const char* folder);

    XModel() = default;
    ~XModel() { Destroy(); }
    XModel(const XModel&) = delete;
    XModel& operator=(const XModel&) = delete;

    // Fails for a model that is already loaded and for a file that cannot be read.
    HRESULT Load(const char* name);
    HRESULT Render(IDirect3DDevice3* device, IDirect3DMaterial3* material);
    HRESULT RenderClipped(IDirect3DDevice3* device, IDirect3DMaterial3* material);
    void ClipByPlane(const float plane[4]);
    // Positions of the first mesh between key frames floor(t) and floor(t) + 1 of count models;
    // nothing happens for t < 0, t > count - 1 or an empty model.
    void Morph(XModel* keyFrames, int count, float t);
    void Destroy();

    CD3DFileFrame* m_pRoot = nullptr;

private:
    HRESULT RenderKeepingState(IDirect3DDevice3* device, IDirect3DMaterial3* material, bool clipped);
};
