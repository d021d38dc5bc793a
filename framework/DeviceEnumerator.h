// Lists, before any device exists, the DirectDraw drivers, the hardware Direct3D devices of each
// and the display modes 640 x 480, 800 x 600 and 1024 x 768 each device can render in.
#pragma once

#include "framework/AdapterInfo.h"
#include "platform/d3d.h"
#include "platform/ddraw.h"

class DeviceEnumerator {
public:
    DeviceEnumerator();
    ~DeviceEnumerator();
    DeviceEnumerator(const DeviceEnumerator&) = delete;
    DeviceEnumerator& operator=(const DeviceEnumerator&) = delete;

    // Runs the whole enumeration afresh (the device list starts empty); returns the result of
    // DirectDrawEnumerateA. Drivers and devices that fail a step are skipped.
    HRESULT Enumerate();

    IDirectDraw4* m_pDirectDraw4;  // the driver being enumerated
    AdapterInfo m_Adapter;
};

// The enumerator whose enumeration is running, null otherwise.
extern DeviceEnumerator* g_pCurrentEnumerator;

BOOL CALLBACK DriverEnumCallback(GUID* pGuid, char* szDescription, char* szDriverName, void* pContext);
HRESULT CALLBACK DeviceEnumCallback(GUID* pGuid, char* szDescription, char* szName, D3DDEVICEDESC* pHalDesc,
    D3DDEVICEDESC* pEmulationDesc, void* pContext);
