// A hardware Direct3D device of a driver and the display modes it can render in.
#pragma once

#include <string>
#include <vector>

#include "framework/DisplayModeInfo.h"
#include "platform/d3d.h"
#include "platform/ddraw.h"

struct AdapterInfo;

struct DeviceInfo {
    GUID guid;
    std::string name;
    D3DDEVICEDESC halDesc;
    DWORD isHardware;
    DWORD canRenderWindowed;
    DWORD isPrimary;
    std::vector<DisplayModeInfo> modes;

    DeviceInfo();

    // Lists the modes of pDirectDraw that this device can render in and sets the windowed and
    // primary flags from the driver's capabilities. Returns whether any mode was kept.
    bool EnumModes(IDirectDraw4* pDirectDraw, const AdapterInfo& adapter);
};

// IDirectDraw4::EnumDisplayModes callback; the context is the DeviceInfo being filled.
HRESULT CALLBACK ModeEnumCallback(DDSURFACEDESC2* pDesc, void* pContext);
