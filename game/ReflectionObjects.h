// The device objects of the reflection pass, made after the textures on every device creation or
// restore: the viewport over the render target "render" and the two directional lights (index 0
// in the main viewport, index 1 in the reflection viewport), both made switched off.
#pragma once

#include "platform/d3d.h"

class ReflectionObjects {
public:
    ReflectionObjects() = default;
    ~ReflectionObjects() { Release(); }
    ReflectionObjects(const ReflectionObjects&) = delete;
    ReflectionObjects& operator=(const ReflectionObjects&) = delete;

    // Releases any earlier objects first. The viewport covers width x height (the render
    // target's size) and is added to the device; failures leave the pointers null. The device
    // must outlive these objects or see Release first.
    void Create(IDirect3D3* direct3D, IDirect3DDevice3* device, IDirect3DViewport3* mainViewport, DWORD width,
        DWORD height);
    // Takes the viewport off its device and releases everything.
    void Release();

    // The parameters both lights are given: white, shining along (0, -1, -1), inactive.
    static D3DLIGHT2 LightParameters();

    IDirect3DViewport3* m_pViewport = nullptr;
    IDirect3DLight* m_apLights[2] = {nullptr, nullptr};

private:
    IDirect3DDevice3* m_pDevice = nullptr;  // that the viewport was added to
};
