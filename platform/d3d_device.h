// The Direct3D device: a shadow block of every state the Get calls answer, viewports, textures
// per stage, the render target, and drawing through the GL pipeline.
#pragma once

#include <vector>

#include "platform/d3d.h"
#include "platform/d3d_device_state.h"
#include "platform/gl_pipeline.h"

// This header uses these three classes through pointers and references, so forward declarations
// are enough. The viewport header does the same for Direct3DDevice, which keeps the two headers
// from including each other.
class DirectDrawSurface;
class Direct3DObject;
class Direct3DViewport;

// The constructor and destructor are private, so a device starts in Create and ends through its
// own reference count. Code outside the class can neither place one on the stack nor delete it.
class Direct3DDevice : public IDirect3DDevice3 {
public:
    // Direct3DObject::CreateDevice calls this after it has checked that the surface can be
    // rendered to. It passes the resulting pointer on without another AddRef, so the caller ends
    // up owning the reference that refs_ starts with.
    static HRESULT Create(Direct3DObject* direct3D, DirectDrawSurface* target, Direct3DDevice** device);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetCaps(LPD3DDEVICEDESC hal, LPD3DDEVICEDESC hel) override;
    HRESULT GetStats(LPD3DSTATS stats) override;
    // A viewport whose device pointer is null answers Clear2 with D3DERR_VIEWPORTHASNODEVICE, so
    // it has to be added to a device before it can clear.
    HRESULT AddViewport(IDirect3DViewport3* viewport) override;
    HRESULT DeleteViewport(IDirect3DViewport3* viewport) override;
    HRESULT NextViewport(IDirect3DViewport3* reference, IDirect3DViewport3** viewport, DWORD flags) override;
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT GetDirect3D(IDirect3D3** direct3D) override;
    HRESULT SetCurrentViewport(IDirect3DViewport3* viewport) override;
    HRESULT GetCurrentViewport(IDirect3DViewport3** viewport) override;
    HRESULT SetRenderTarget(IDirectDrawSurface4* surface, DWORD flags) override;
    HRESULT GetRenderTarget(IDirectDrawSurface4** surface) override;
    HRESULT Begin(D3DPRIMITIVETYPE type, DWORD fvf, DWORD flags) override;
    HRESULT BeginIndexed(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, DWORD flags) override;
    HRESULT Vertex(LPVOID vertex) override;
    HRESULT Index(WORD index) override;
    HRESULT End(DWORD flags) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value) override;
    HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD value) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, DWORD flags) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, LPWORD indices,
                                 DWORD indexCount, DWORD flags) override;
    HRESULT SetClipStatus(LPD3DCLIPSTATUS status) override;
    HRESULT GetClipStatus(LPD3DCLIPSTATUS status) override;
    HRESULT DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf, LPD3DDRAWPRIMITIVESTRIDEDDATA data, DWORD count,
                                 DWORD flags) override;
    HRESULT DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf, LPD3DDRAWPRIMITIVESTRIDEDDATA data,
                                        DWORD count, LPWORD indices, DWORD indexCount, DWORD flags) override;
    // Direct3DObject::CreateVertexBuffer hands out no buffers and answers DDERR_UNSUPPORTED, so
    // that object cannot supply the buffer argument here.
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* buffer, DWORD start, DWORD count,
                            DWORD flags) override;
    HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* buffer, LPWORD indices,
                                   DWORD indexCount, DWORD flags) override;
    HRESULT ComputeSphereVisibility(LPD3DVECTOR centers, LPD3DVALUE radii, DWORD count, DWORD flags,
                                    LPDWORD results) override;
    HRESULT GetTexture(DWORD stage, IDirect3DTexture2** texture) override;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture2* texture) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, LPDWORD value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT ValidateDevice(LPDWORD passes) override;

    // Viewport::Clear2 on this device's render target.
    HRESULT ClearViewport(const Direct3DViewport& viewport, DWORD count, const D3DRECT* rects, DWORD flags,
                          D3DCOLOR colour, D3DVALUE z, DWORD stencil);

private:
    Direct3DDevice(Direct3DObject* direct3D, DirectDrawSurface* target);
    ~Direct3DDevice();
    // Indices are 16-bit, so an index can reach vertices 0 to 65535 of the array and no further.
    HRESULT DrawChecked(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count, const WORD* indices,
                        DWORD indexCount);
    // The result goes into a vector owned by the caller, which must outlive whatever reads the
    // vertex bytes from it.
    HRESULT Strided(DWORD fvf, const D3DDRAWPRIMITIVESTRIDEDDATA* data, DWORD count, std::vector<uint8_t>* out);
    bool InViewports(Direct3DViewport* viewport) const;

    ULONG refs_ = 1;
    Direct3DObject* direct3D_;
    DirectDrawSurface* target_;
    // These are plain pointers: adding or erasing an entry does not touch the viewport's reference
    // count. Code that changes the list has to handle the count and the viewport's own device
    // pointer itself.
    std::vector<Direct3DViewport*> viewports_;
    Direct3DViewport* current_ = nullptr;
    // One slot per stage, null at the start. The slots hold the concrete surface class, although
    // SetTexture and GetTexture deal in IDirect3DTexture2.
    DirectDrawSurface* textures_[D3DTEXTURESTAGES] = {};
    // Check a state number with the Valid functions of DeviceState before indexing. They accept 1
    // up to the array size minus one, so entry 0 exists but is not a valid state.
    DeviceState state_;
    GlPipeline pipeline_;
    bool inScene_ = false;
    D3DCLIPSTATUS clipStatus_ = {};

    // Between Begin or BeginIndexed and End.
    bool inBegin_ = false;
    bool beginIndexed_ = false;
    D3DPRIMITIVETYPE beginType_ = D3DPT_TRIANGLELIST;
    DWORD beginFvf_ = 0;
    DWORD beginStride_ = 0;
    // A borrowed pointer that owns nothing, so the array it points at must stay in place for as
    // long as the pointer is used.
    const uint8_t* beginVertices_ = nullptr;
    DWORD beginVertexCount_ = 0;
    // Raw bytes, so one buffer can hold vertices of whatever layout the FVF describes. Growth may
    // move the storage, so do not keep a pointer into it across an append.
    std::vector<uint8_t> collected_;
    std::vector<WORD> collectedIndices_;
};
