/*
 * Runs two nested enumerations: DirectDraw calls DriverEnumCallback for each driver, which in turn
 * has Direct3D call DeviceEnumCallback for each device. The inner callback's context is only the
 * adapter, so it reaches the driver's IDirectDraw4 through g_pCurrentEnumerator. Only one
 * enumeration can therefore run at a time.
 */
#include "framework/DeviceEnumerator.h"

DeviceEnumerator* g_pCurrentEnumerator = nullptr;

DeviceEnumerator::DeviceEnumerator() : m_pDirectDraw4(nullptr) { }

DeviceEnumerator::~DeviceEnumerator()
{
    if (m_pDirectDraw4 != nullptr)
        m_pDirectDraw4->Release();
}

HRESULT DeviceEnumerator::Enumerate()
{
    // Each run describes the machine as it is now, not added to what an earlier run found.
    m_Adapter.devices.clear();
    g_pCurrentEnumerator = this;
    HRESULT hr = DirectDrawEnumerateA(DriverEnumCallback, this);
    g_pCurrentEnumerator = nullptr;
    return hr;
}

BOOL CALLBACK DriverEnumCallback(GUID* pGuid, char* szDescription, char* szDriverName, void* pContext)
{
    DeviceEnumerator* enumerator = static_cast<DeviceEnumerator*>(pContext);
    if (enumerator == nullptr)
        return DDENUMRET_CANCEL;
    // An interface is still here when the previous driver offered no IDirect3D3; that path leaves
    // it for this release or for the destructor.
    if (enumerator->m_pDirectDraw4 != nullptr) {
        enumerator->m_pDirectDraw4->Release();
        enumerator->m_pDirectDraw4 = nullptr;
    }

    IDirectDraw* pDirectDraw = nullptr;
    // A driver that fails is skipped by returning OK, since CANCEL would end the search for the
    // remaining ones.
    if (DirectDrawCreate(pGuid, &pDirectDraw, nullptr) < 0)
        return DDENUMRET_OK;
    if (pDirectDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&enumerator->m_pDirectDraw4)) < 0) {
        enumerator->m_pDirectDraw4 = nullptr;
        pDirectDraw->Release();
        return DDENUMRET_OK;
    }
    IDirect3D3* pDirect3D = nullptr;
    if (enumerator->m_pDirectDraw4->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&pDirect3D)) < 0) {
        pDirectDraw->Release();
        return DDENUMRET_OK;
    }

    // The adapter must be set before the devices are listed, because EnumModes reads its
    // capabilities and guid.
    enumerator->m_Adapter.Set(pGuid, szDescription, szDriverName, enumerator->m_pDirectDraw4);
    pDirect3D->EnumDevices(DeviceEnumCallback, &enumerator->m_Adapter);

    enumerator->m_pDirectDraw4->Release();
    enumerator->m_pDirectDraw4 = nullptr;
    pDirect3D->Release();
    pDirectDraw->Release();
    return DDENUMRET_OK;
}

HRESULT CALLBACK DeviceEnumCallback(GUID* pGuid, char* szDescription, char* szName, D3DDEVICEDESC* pHalDesc,
    D3DDEVICEDESC* pEmulationDesc, void* pContext)
{
    AdapterInfo* adapter = static_cast<AdapterInfo*>(pContext);
    if (pGuid == nullptr || pHalDesc == nullptr || pEmulationDesc == nullptr || adapter == nullptr)
        return D3DENUMRET_CANCEL;
    (void)szDescription;
    if (*pGuid == IID_IDirect3DNullDevice)
        return D3DENUMRET_OK;
    // Only a device with a hardware description renders in hardware.
    if (pHalDesc->dwFlags == 0)
        return D3DENUMRET_OK;
    if (g_pCurrentEnumerator == nullptr || g_pCurrentEnumerator->m_pDirectDraw4 == nullptr)
        return D3DENUMRET_OK;

    DeviceInfo device;
    device.guid = *pGuid;
    device.name = szName != nullptr ? szName : "";
    // Filled in before EnumModes, whose callback tests each mode against these render depths.
    device.halDesc = *pHalDesc;
    device.isHardware = 1;
    // A device with no usable mode is not listed.
    if (device.EnumModes(g_pCurrentEnumerator->m_pDirectDraw4, *adapter))
        adapter->devices.push_back(device);
    return D3DENUMRET_OK;
}
