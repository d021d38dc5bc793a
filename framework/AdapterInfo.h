// A DirectDraw driver's identity and capabilities, and the hardware devices found on all drivers.
#pragma once

#include <string>
#include <vector>

#include "framework/DeviceInfo.h"
#include "platform/ddraw.h"

struct AdapterInfo {
    GUID guid;  // GUID_NULL for the primary display driver
    std::string description;
    std::string driverName;
    DDCAPS driverCaps;
    DDCAPS emulationCaps;
    DWORD flags;
    std::vector<DeviceInfo> devices;  // every driver's devices, in enumeration order

    AdapterInfo();

    // Takes the identity of a driver (pGuid null for the primary one) and reads its capabilities.
    void Set(const GUID* pGuid, const char* szDescription, const char* szDriverName, IDirectDraw4* pDirectDraw);
};
