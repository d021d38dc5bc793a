/*
 * Records a DirectDraw driver's identity and capabilities, turning null names into empty strings
 * and resetting both capability blocks before each query.
 */
#include "framework/AdapterInfo.h"

#include <cstring>

namespace {

void ClearCaps(DDCAPS& caps)
{
    std::memset(&caps, 0, sizeof caps);
    // DirectDraw needs the structure's size before GetCaps, so it is set after the zeroing.
    caps.dwSize = sizeof caps;
}

}  // namespace

AdapterInfo::AdapterInfo() : guid(GUID_NULL), flags(0)
{
    ClearCaps(driverCaps);
    ClearCaps(emulationCaps);
}

void AdapterInfo::Set(const GUID* pGuid, const char* szDescription, const char* szDriverName, IDirectDraw4* pDirectDraw)
{
    guid = pGuid != nullptr ? *pGuid : GUID_NULL;
    description = szDescription != nullptr ? szDescription : "";
    driverName = szDriverName != nullptr ? szDriverName : "";
    flags = 0;
    ClearCaps(driverCaps);
    ClearCaps(emulationCaps);
    pDirectDraw->GetCaps(&driverCaps, &emulationCaps);
}
