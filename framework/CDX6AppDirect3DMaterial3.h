// A material created through the application's Direct3D proxy. Its handle is asked for with the
// application object as device, which the real material does not know: the proxy puts the real
// device in its place.
#pragma once

#include "platform/d3d.h"

class CDX6AppDirect3DMaterial3 : public IDirect3DMaterial3 {
public:
    // Takes over the caller's reference to pMaterial.
    explicit CDX6AppDirect3DMaterial3(IDirect3DMaterial3* pMaterial);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetMaterial(LPD3DMATERIAL lpMaterial) override;
    HRESULT GetMaterial(LPD3DMATERIAL lpMaterial) override;
    HRESULT GetHandle(IDirect3DDevice3* lpDevice, D3DMATERIALHANDLE* lpHandle) override;

private:
    ~CDX6AppDirect3DMaterial3() override;

    IDirect3DMaterial3* m_pMaterial;
    ULONG m_nRefs;
};
