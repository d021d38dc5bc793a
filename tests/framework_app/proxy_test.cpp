// The Direct3D proxy's own references and what it hands out when the real object fails.
#include <gtest/gtest.h>

#include "framework/CDX6AppDirect3D3.h"

namespace {

// A Direct3D whose material creation fails after writing garbage into the output.
class FailingDirect3D : public IDirect3D3 {
public:
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID, void** ppvObject) override
    {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK, LPVOID) override { return E_NOTIMPL; }
    HRESULT CreateLight(IDirect3DLight**, IUnknown*) override { return E_NOTIMPL; }
    HRESULT CreateMaterial(IDirect3DMaterial3** lplpMaterial, IUnknown*) override
    {
        *lplpMaterial = reinterpret_cast<IDirect3DMaterial3*>(static_cast<uintptr_t>(0xDEADBEEF));
        return D3DERR_MATERIAL_CREATE_FAILED;
    }
    HRESULT CreateViewport(IDirect3DViewport3**, IUnknown*) override { return E_NOTIMPL; }
    HRESULT FindDevice(LPD3DFINDDEVICESEARCH, LPD3DFINDDEVICERESULT) override { return E_NOTIMPL; }
    HRESULT CreateDevice(REFCLSID, IDirectDrawSurface4*, IDirect3DDevice3**, IUnknown*) override { return E_NOTIMPL; }
    HRESULT CreateVertexBuffer(LPD3DVERTEXBUFFERDESC, IDirect3DVertexBuffer**, DWORD, IUnknown*) override
    {
        return E_NOTIMPL;
    }
    HRESULT EnumZBufferFormats(REFCLSID, LPD3DENUMPIXELFORMATSCALLBACK, LPVOID) override { return E_NOTIMPL; }
    HRESULT EvictManagedTextures() override { return E_NOTIMPL; }
};

}  // namespace

TEST(Direct3DProxy, FailedMaterialLeavesNoObjectAndReferencesAreItsOwn)
{
    FailingDirect3D real;
    IDirect3D3* proxy = new CDX6AppDirect3D3(&real);  // takes over the one reference

    IDirect3DMaterial3* material = reinterpret_cast<IDirect3DMaterial3*>(&real);
    EXPECT_EQ(proxy->CreateMaterial(&material, nullptr), D3DERR_MATERIAL_CREATE_FAILED);
    EXPECT_EQ(material, nullptr);

    // A borrowed reference taken and given back does not free the proxy or release the real object.
    EXPECT_EQ(proxy->AddRef(), 2u);
    EXPECT_EQ(proxy->Release(), 1u);
    EXPECT_EQ(real.refs, 1u);
    EXPECT_EQ(proxy->EvictManagedTextures(), E_NOTIMPL);  // still forwarding
    EXPECT_EQ(proxy->Release(), 0u);
    EXPECT_EQ(real.refs, 0u);
}
