/*
 * Builds the second viewport and a light for each of the two viewports, tolerating the failure of
 * any one of them. Create starts with Release, so it can be repeated, and Release nulls what it
 * frees, so it can be called twice.
 */
#include "game/ReflectionObjects.h"

#include "framework/MakeViewport.h"

#include <cfloat>
#include <cmath>
#include <cstring>

D3DLIGHT2 ReflectionObjects::LightParameters()
{
    D3DLIGHT2 light;
    // Zeroing also clears the flags, which leaves the light inactive.
    std::memset(&light, 0, sizeof light);
    light.dwSize = sizeof light;
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvColor.r = 1.0f;
    light.dcvColor.g = 1.0f;
    light.dcvColor.b = 1.0f;
    light.dvDirection.x = 0.0f;
    light.dvDirection.y = -1.0f;
    light.dvDirection.z = -1.0f;
    light.dvRange = std::sqrt(FLT_MAX);
    return light;
}

void ReflectionObjects::Create(IDirect3D3* direct3D, IDirect3DDevice3* device, IDirect3DViewport3* mainViewport,
    DWORD width, DWORD height)
{
    Release();
    if (direct3D == nullptr) return;

    if (direct3D->CreateViewport(&m_pViewport, nullptr) >= 0 && m_pViewport != nullptr) {
        D3DVIEWPORT2 viewport = MakeViewport(0, 0, width, height);
        // The device is remembered only if it accepted the viewport, so Release undoes just an
        // addition that happened. This comes before SetViewport2, which Direct3D refuses for a
        // viewport without a device.
        if (device != nullptr && device->AddViewport(m_pViewport) >= 0) m_pDevice = device;
        m_pViewport->SetViewport2(&viewport);
    } else {
        m_pViewport = nullptr;
    }

    D3DLIGHT2 parameters = LightParameters();
    IDirect3DViewport3* const owners[2] = {mainViewport, m_pViewport};
    for (int i = 0; i < 2; ++i) {
        if (direct3D->CreateLight(&m_apLights[i], nullptr) < 0 || m_apLights[i] == nullptr) {
            m_apLights[i] = nullptr;
            continue;
        }
        m_apLights[i]->SetLight(&parameters);
        // A light whose viewport is missing is still created, but stays unattached.
        if (owners[i] != nullptr) owners[i]->AddLight(m_apLights[i]);
    }
}

void ReflectionObjects::Release()
{
    for (IDirect3DLight*& light : m_apLights) {
        if (light != nullptr) light->Release();
        light = nullptr;
    }
    if (m_pViewport != nullptr) {
        if (m_pDevice != nullptr) m_pDevice->DeleteViewport(m_pViewport);
        m_pViewport->Release();
    }
    m_pViewport = nullptr;
    m_pDevice = nullptr;
}
