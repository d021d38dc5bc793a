/*
 * Collects the display modes a device can use and works out whether it can render in a window.
 * EnumModes passes the device itself as context, and ModeEnumCallback appends the modes that match
 * an offered size and a supported depth. The halDesc must be filled in beforehand: the constructor
 * zeroes it, which would rule out 16, 24 and 32 bits.
 */
#include "framework/DeviceInfo.h"

#include <cstdio>
#include <cstring>

#include "framework/AdapterInfo.h"

DeviceInfo::DeviceInfo() : guid(GUID_NULL), isHardware(0), canRenderWindowed(0), isPrimary(0)
{
    std::memset(&halDesc, 0, sizeof halDesc);
}

bool DeviceInfo::EnumModes(IDirectDraw4* pDirectDraw, const AdapterInfo& adapter)
{
    pDirectDraw->EnumDisplayModes(0, nullptr, this, ModeEnumCallback);

    DDSURFACEDESC2 current;
    std::memset(&current, 0, sizeof current);
    current.dwSize = sizeof current;
    // Without the current mode nothing is known about rendering into the desktop: flags stay 0.
    if (pDirectDraw->GetDisplayMode(&current) >= 0 && (adapter.driverCaps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED)) {
        // Rendering in a window uses the desktop's depth, so a kept mode must share it. With a
        // 32-bit desktop and only 16-bit modes kept, both flags stay 0.
        for (const DisplayModeInfo& mode : modes) {
            if (mode.desc.ddpfPixelFormat.dwRGBBitCount == current.ddpfPixelFormat.dwRGBBitCount) {
                canRenderWindowed = 1;
                if (adapter.guid == GUID_NULL)
                    isPrimary = 1;
                break;
            }
        }
    }
    return !modes.empty();
}

namespace {

bool IsOfferedSize(DWORD width, DWORD height)
{
    return (width == 640 && height == 480) || (width == 800 && height == 600) || (width == 1024 && height == 768);
}

bool CanRenderAtDepth(const D3DDEVICEDESC& halDesc, DWORD bits)
{
    switch (bits) {
    case 32: return (halDesc.dwDeviceRenderBitDepth & DDBD_32) != 0;
    case 24: return (halDesc.dwDeviceRenderBitDepth & DDBD_24) != 0;
    case 16: return (halDesc.dwDeviceRenderBitDepth & DDBD_16) != 0;
    case 8: return false;
    default: return true;  // no render-depth flag to test against
    }
}

}  // namespace

HRESULT CALLBACK ModeEnumCallback(DDSURFACEDESC2* pDesc, void* pContext)
{
    DeviceInfo* device = static_cast<DeviceInfo*>(pContext);
    if (pDesc == nullptr || device == nullptr)
        return DDENUMRET_CANCEL;
    const DWORD bits = pDesc->ddpfPixelFormat.dwRGBBitCount;
    // Returning OK skips this mode and continues with the next.
    if (!IsOfferedSize(pDesc->dwWidth, pDesc->dwHeight) || !CanRenderAtDepth(device->halDesc, bits))
        return DDENUMRET_OK;
    DisplayModeInfo mode;
    mode.desc = *pDesc;
    // Three numbers of up to 10 digits, two separators of 3 characters and the terminator need 37
    // of the 40 bytes.
    std::snprintf(mode.szText, sizeof mode.szText, "%u x %u x %u", static_cast<unsigned>(pDesc->dwWidth),
        static_cast<unsigned>(pDesc->dwHeight), static_cast<unsigned>(bits));
    device->modes.push_back(mode);
    return DDENUMRET_OK;
}
